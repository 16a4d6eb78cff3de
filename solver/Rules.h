// The rule base: the formulas of molecular physics, grouped by target.
#pragma once

#include "Arithmetic.h"
#include "Quantities.h"

#include <array>
#include <cstdint>
#include <span>

// A handful of quantities, in the order written.
struct TQuantityList {
    std::uint8_t count = 0;
    std::array<TQuantity, 4> items{};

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

struct TRule {
    int id;  // R1 ... R60; 0 for a command's own last step
    TQuantity target;
    TQuantityList sources;    // must all be known for the rule to fire
    TQuantityList alsoReads;  // read by the formula without being required known
    bool needsConstantPressure;
    TExtended (*formula)(const TQuantityValues& v);
    const char* formulaText;  // the right-hand side in the symbols of the quantity table

    std::span<const TQuantity> Sources() const noexcept { return {sources.begin(), sources.size()}; }
};

struct TRuleGroup {
    int id;  // G1 ... G16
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

// The id of the group that computes q, 0 when none does (Mr, ΔV, ΔU, Q).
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
// R1 ... R60 run in order, and a rule added later takes the next free id,
// so that no id a reader or a test knows changes.
extern const std::span<const TRule> Rules;
// The groups in the standard order; RuleBase[i].id == i + 1.
extern const std::array<TRuleGroup, GroupCount> RuleBase;

// Q = ΔU + A, the first law. No group computes Q: the heat command runs this
// rule once after its sweeps.
extern const TRule HeatBalance;

const TRule& RuleById(int id);        // throws std::out_of_range
const TRuleGroup& GroupById(int id);  // throws std::out_of_range

// Watches nothing: what a click runs with, at no cost.
struct TNoObserver {
    void SweepBegins(int) noexcept {}
    void RuleFired(const TRule&, const TQuantityValues&, double) noexcept {}
};

// Fires the rule when its target is unknown, its pressure condition holds and
// every source is known, telling the observer what it saw and stored. Returns
// whether it fired. May throw ArithmeticFault, and then stores nothing.
template <typename TObserver>
bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure, TObserver& observer)
{
    if (!IsUnknown(values[rule.target])) {
        return false;
    }
    if (rule.needsConstantPressure && !constantPressure) {
        return false;
    }
    for (const TQuantity source : rule.sources) {
        if (IsUnknown(values[source])) {
            return false;
        }
    }
    const double result = RoundToDouble(rule.formula(values));
    observer.RuleFired(rule, values, result);
    values[rule.target] = result;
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
