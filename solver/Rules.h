// The rule base: the formulas of molecular physics, grouped by target, and
// the school formulas beside them.
#pragma once

#include "Arithmetic.h"
#include "Conditions.h"
#include "Quantities.h"

#include <array>
#include <cstdint>
#include <span>

// A handful of quantities, in the order written.
struct TQuantityList {
    std::uint8_t count = 0;
    std::array<TQuantity, 5> items{};

    constexpr TQuantityList() = default;
    constexpr TQuantityList(std::initializer_list<TQuantity> quantities)
    {
        for (const TQuantity q : quantities) {
            items[count++] = q;
        }
    }
    constexpr const TQuantity* begin() const noexcept { return items.data(); }
    constexpr const TQuantity* end() const noexcept { return items.data() + count; }
    constexpr std::size_t size() const noexcept { return count; }
};

// Where a formula holds. The window's engine checks the condition alone,
// and of the conditions only p = const, by its tick; the school formulas'
// solver checks all three.
struct TScope {
    TCondition condition = TCondition::None;    // must hold for the rule to fire
    TCondition alsoAssumes = TCondition::None;  // holds only then, though the window fires it regardless
    bool monatomicOnly = false;                 // U = 3/2·νRT and its kin: i = 3
};

struct TRule {
    int id;  // R1 on, the school formulas from R101; 0 for a command's own last step
    TQuantity target;
    TQuantityList sources;    // must all be known for the rule to fire
    TQuantityList alsoReads;  // read by the formula without being required known
    TScope scope;
    TExtended (*formula)(const TQuantityValues& v);
    // The right-hand side in the symbols of the quantity table: operands,
    // each operation with its two in parentheses, a unary minus, or a lone
    // operand.
    const char* formulaText;

    std::span<const TQuantity> Sources() const noexcept { return {sources.begin(), sources.size()}; }
};

struct TRuleGroup {
    int id;  // G1 on, in the standard order
    TQuantity target;
    std::span<const TRule> rules;  // in their in-group order
};

// The target of each group, G1 first: the standard order of the groups.
inline constexpr auto GroupTargets = std::to_array<TQuantity>({
    qDeltaT,
    qGasWork,
    qInternalEnergy,
    qPressure,
    qVolume,
    qConcentration,
    qAmount,
    qMolarMass,
    qParticleMass,
    qMeanSquareSpeed,
    qEnergyTemperature,
    qMoleculeCount,
    qTemperature,
    qDensity,
    qMeanKineticEnergy,
    qMass,
});
inline constexpr std::size_t GroupCount = GroupTargets.size();

// The id of the group that computes q, 0 when none does (Mr is only read).
constexpr int GroupIdOf(TQuantity q) noexcept
{
    for (std::size_t i = 0; i < GroupCount; ++i) {
        if (GroupTargets[i] == q) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

// All rules in the standard order. A rule keeps its id wherever it stands:
// a rule added later takes the next free id, so that no id a reader or a
// test knows changes.
extern const std::span<const TRule> Rules;
// The school formulas, which the window never runs: R101 on, in the order
// their solver prefers them in, after the window's.
extern const std::span<const TRule> SchoolRules;
inline constexpr int FirstSchoolRuleId = 101;
// The groups in the standard order; RuleBase[i].id == i + 1.
extern const std::array<TRuleGroup, GroupCount> RuleBase;

// Q = ΔU + A, the first law. No group computes Q: the heat command runs this
// rule once after its sweeps.
extern const TRule HeatBalance;

const TRule& RuleById(int id);        // of either table; throws std::out_of_range
const TRuleGroup& GroupById(int id);  // throws std::out_of_range

// Watches nothing: what a click runs with, at no cost.
struct TNoObserver {
    void SweepBegins(int) noexcept {}
    void RuleFired(const TRule&, const TQuantityValues&, double) noexcept {}
};

// Computes the rule's formula, tells the observer what it saw and stores the
// result: the firing of a rule, whichever solver decided on it. May throw
// ArithmeticFault, and then stores nothing.
template <typename TObserver>
double FireRule(const TRule& rule, TQuantityValues& values, TObserver& observer)
{
    const double result = RoundToDouble(rule.formula(values));
    observer.RuleFired(rule, values, result);
    values[rule.target] = result;
    return result;
}

// The window's engine: fires the rule when its target is unknown, its
// pressure condition holds and every source is known. Returns whether it
// fired.
template <typename TObserver>
bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure, TObserver& observer)
{
    if (!IsUnknown(values[rule.target])) {
        return false;
    }
    if (rule.scope.condition == TCondition::ConstantPressure && !constantPressure) {
        return false;
    }
    for (const TQuantity source : rule.sources) {
        if (IsUnknown(values[source])) {
            return false;
        }
    }
    FireRule(rule, values, observer);
    return true;
}

template <typename TObserver>
void ApplyGroup(const TRuleGroup& group, TQuantityValues& values, bool constantPressure, TObserver& observer)
{
    for (const TRule& rule : group.rules) {
        ApplyRule(rule, values, constantPressure, observer);
    }
}

bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure);
void ApplyGroup(const TRuleGroup& group, TQuantityValues& values, bool constantPressure);
