// Forward chaining on a fixed schedule: a plan of groups, four sweeps.
#pragma once

#include "Rules.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int SweepCount = 4;

struct TSolvePlan {
    std::uint8_t length;
    std::array<std::uint8_t, GroupCount> groups;  // group ids, in the order of one sweep

    std::span<const std::uint8_t> Groups() const noexcept { return {groups.data(), length}; }
};

// The plan of every solve command, by the number of its button (index 0 and
// 15 are unused).
extern const std::array<TSolvePlan, 19> SolvePlans;

// One rule that fired during a run: in which sweep (1 to 4; 0 for a step that
// a command runs after the sweeps), the values it saw, what it stored.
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
class TSweepRecorder final : public TRuleObserver {
public:
    explicit TSweepRecorder(TSweepRecord& record) noexcept : record_(record) {}
    void SetSweep(int sweep) noexcept { sweep_ = sweep; }
    void RuleFired(const TRule& rule, const TQuantityValues& before, double result) override;

private:
    TSweepRecord& record_;
    int sweep_ = 0;
};

void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure);
// The same run, writing every firing into record.
void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure, TSweepRecord& record);
