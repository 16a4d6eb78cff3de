// Forward chaining on a fixed schedule: a plan of groups, four sweeps.
#pragma once

#include "Rules.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

inline constexpr int SweepCount = 4;

struct TSolvePlan {
    std::uint8_t length = 0;
    std::array<std::uint8_t, GroupCount> groups{};  // group ids, in the order of one sweep

    std::span<const std::uint8_t> Groups() const noexcept { return {groups.data(), length}; }
    friend constexpr bool operator==(const TSolvePlan& a, const TSolvePlan& b)
    {
        if (a.length != b.length) {
            return false;
        }
        for (std::size_t i = 0; i < a.length; ++i) {
            if (a.groups[i] != b.groups[i]) {
                return false;
            }
        }
        return true;
    }
};

// The standard order with the groups of `leftOut` dropped and those of
// `last` taken from their places and run at the end, in that order. Groups
// are named by the quantity they compute; naming one that no group computes
// throws, which in a constant expression does not compile.
constexpr TSolvePlan PlanFromStandard(std::initializer_list<TQuantity> leftOut, std::initializer_list<TQuantity> last)
{
    const auto among = [](std::initializer_list<TQuantity> list, TQuantity q) {
        for (const TQuantity item : list) {
            if (item == q) {
                return true;
            }
        }
        return false;
    };
    for (const std::initializer_list<TQuantity> named : {leftOut, last}) {
        for (const TQuantity target : named) {
            if (GroupIdOf(target) == 0) {
                throw std::invalid_argument("a plan names a quantity that no group computes");
            }
        }
    }
    TSolvePlan plan;
    for (const TQuantity target : GroupTargets) {
        if (!among(leftOut, target) && !among(last, target)) {
            plan.groups[plan.length++] = static_cast<std::uint8_t>(GroupIdOf(target));
        }
    }
    for (const TQuantity target : last) {
        plan.groups[plan.length++] = static_cast<std::uint8_t>(GroupIdOf(target));
    }
    return plan;
}

inline constexpr TSolvePlan StandardPlan = PlanFromStandard({}, {});

template <typename TObserver>
void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure, TObserver& observer)
{
    for (int sweep = 1; sweep <= SweepCount; ++sweep) {
        observer.SweepBegins(sweep);
        for (const std::uint8_t group : plan.Groups()) {
            ApplyGroup(RuleBase[group - 1u], values, constantPressure, observer);
        }
    }
}

void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure);

// One rule that fired during a run: in which sweep (1 to 4; 0 for a step that
// a command runs after the sweeps, and for every step of the school
// formulas' solver, which has no sweeps), the values it saw, what it stored.
struct TRuleFiring {
    int sweep;
    const TRule* rule;
    TQuantityValues before;
    double result;
};

struct TSweepRecord {
    std::vector<TRuleFiring> firings;
};

// Writes the rules that fire into a record, marked with the current sweep.
class TSweepRecorder {
public:
    explicit TSweepRecorder(TSweepRecord& record) noexcept : record_(record) {}
    void SweepBegins(int sweep) noexcept { sweep_ = sweep; }
    void RuleFired(const TRule& rule, const TQuantityValues& before, double result)
    {
        record_.firings.push_back({sweep_, &rule, before, result});
    }

private:
    TSweepRecord& record_;
    int sweep_ = 0;
};

// The same run, writing every firing into record.
void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure, TSweepRecord& record);
