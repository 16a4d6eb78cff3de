// The rule base: 60 formulas of molecular physics, grouped by target.
#pragma once

#include "Arithmetic.h"
#include "Quantities.h"

#include <array>
#include <cstdint>
#include <span>

struct TRule {
    int id;  // R1 ... R60
    TQuantity target;
    std::uint8_t sourceCount;
    std::array<TQuantity, 4> sources;  // must all be known for the rule to fire
    bool needsConstantPressure;
    TExtended (*formula)(const TQuantityValues& v);
    const char* formulaText;  // the right-hand side in the symbols of the quantity table

    std::span<const TQuantity> Sources() const noexcept { return {sources.data(), sourceCount}; }
};

struct TRuleGroup {
    int id;  // G1 ... G16
    TQuantity target;
    std::span<const TRule> rules;  // in their in-group order
};

inline constexpr std::size_t RuleCount = 60;
inline constexpr std::size_t GroupCount = 16;

// All rules in the standard order; Rules[i].id == i + 1.
extern const std::array<TRule, RuleCount> Rules;
// The groups in the standard order; RuleBase[i].id == i + 1.
extern const std::array<TRuleGroup, GroupCount> RuleBase;

const TRule& RuleById(int id);        // throws std::out_of_range
const TRuleGroup& GroupById(int id);  // throws std::out_of_range

// Receives every rule that fires, with the values it saw; recording is only
// done when someone asks for it.
class TRuleObserver {
public:
    virtual void RuleFired(const TRule& rule, const TQuantityValues& before, double result) = 0;

protected:
    ~TRuleObserver() = default;
};

// Fires the rule when its target is unknown, its pressure condition holds and
// every source is known. Returns whether it fired. May throw ArithmeticFault.
bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure);
void ApplyGroup(const TRuleGroup& group, TQuantityValues& values, bool constantPressure);
// The same, telling the observer (when not null) of every rule that fires.
// Separate overloads keep the path that nobody watches free of the check.
bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure, TRuleObserver* observer);
void ApplyGroup(const TRuleGroup& group, TQuantityValues& values, bool constantPressure, TRuleObserver* observer);
