// The school formulas' solver: forward chaining over the window's rules and
// the school formulas together, by the shortest chain to the wanted value.
// Unlike the window's sweeps it holds what is known apart from the values,
// so that a given 0 is known, and it fires a rule only where its physics
// holds: under its condition, and for the kind of gas.
#pragma once

#include "Rules.h"
#include "Sweeps.h"

#include <array>
#include <vector>

// Values, each known or not: a known value may be 0.
struct TKnownValues {
    TQuantityValues values;
    std::array<bool, QuantityCount> known{};

    void Set(TQuantity q, double value) noexcept
    {
        values[q] = value;
        known[q] = true;
    }
    bool IsKnown(TQuantity q) const noexcept { return known[q]; }
};

// i of a gas whose kind no one named: the monatomic one's, an assumption a
// solution states.
inline constexpr double AssumedDegreesOfFreedom = 3.0;

// Whether a condition holds for a problem: its quantity is given as 0.
bool Holds(TCondition condition, const TKnownValues& given) noexcept;

// Whether a rule's physics holds for a problem: its condition and what it
// also assumes hold, and a formula of the monatomic gas alone is kept to a
// gas whose i is 3 or not given.
bool HoldsFor(const TRule& rule, const TKnownValues& given) noexcept;

// Of the rules that give the wanted quantity for the problem's gas, and
// need no condition it rules out (another process than the one it names),
// the nearest to firing: the fewest operands still unknown, a condition not
// given counting one more; the first in order of those that lack as much.
struct TNearestRule {
    const TRule* rule = nullptr;
    std::vector<TQuantity> missing{};     // its operands still unknown, in its order
    TCondition unmet = TCondition::None;  // a condition it needs that the problem does not give
};

struct TSchoolChain {
    bool found = false;
    double value = 0.0;
    std::vector<TRuleFiring> steps{};  // the rules the value depended on, in the order they fired
    bool assumesMonatomic = false;     // i was not given, and a step took it as 3
    TNearestRule nearest{};            // not found: what came nearest
};

// Fires, among the rules that hold for the problem whose operands are all
// known and whose target is not, the one whose target costs least (a step
// more than its operands cost, a given value nothing), the window's rules
// first of equal cost; until the wanted quantity is known or no rule is
// left. An assumption (i not given) costs more than any chain of steps. A
// rule whose formula faults, as by dividing by a known 0, is set aside.
TSchoolChain SolveBySchoolFormulas(const TKnownValues& given, TQuantity wanted);
