#include "Sweeps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Plans of every shape the commands use: the standard order, without the
// group of U, and either with one or two groups moved to the end.
std::vector<TSolvePlan> PlansOfEveryShape()
{
    std::vector<TSolvePlan> plans{StandardPlan, PlanFromStandard({qInternalEnergy}, {})};
    for (const TQuantity target : GroupTargets) {
        plans.push_back(PlanFromStandard({}, {target}));
        if (target != qInternalEnergy) {
            plans.push_back(PlanFromStandard({qInternalEnergy}, {target}));
        }
    }
    plans.push_back(PlanFromStandard({}, {qInternalEnergy, qGasWork}));
    plans.push_back(PlanFromStandard({}, {qGasWork, qInternalEnergy}));
    return plans;
}

const TSolvePlan PressureLast = PlanFromStandard({qInternalEnergy}, {qPressure});
const TSolvePlan AmountLast = PlanFromStandard({}, {qAmount});
const TSolvePlan WorkThenEnergyLast = PlanFromStandard({}, {qGasWork, qInternalEnergy});

std::string Describe(const TSolvePlan& plan)
{
    std::ostringstream text;
    for (const std::uint8_t group : plan.Groups()) {
        text << (text.tellp() > 0 ? " G" : "G") << int(group);
    }
    return text.str();
}

TQuantityValues Values(std::initializer_list<std::pair<TQuantity, double>> known)
{
    TQuantityValues values;
    for (const auto& [q, value] : known) {
        values[q] = value;
    }
    return values;
}

// The sweep in which each quantity was first set to a non-zero value.
std::map<TQuantity, int> SweepOfEachResult(const TSweepRecord& record)
{
    std::map<TQuantity, int> sweeps;
    for (const TRuleFiring& firing : record.firings) {
        if (!IsUnknown(firing.result)) {
            sweeps.emplace(firing.rule->target, firing.sweep);
        }
    }
    return sweeps;
}

std::vector<int> FiredRuleIds(const TSweepRecord& record)
{
    std::vector<int> ids;
    for (const TRuleFiring& firing : record.firings) {
        ids.push_back(firing.rule->id);
    }
    return ids;
}

// A problem that needs every one of the four sweeps to reach m.
TQuantityValues FourSweepProblem()
{
    return Values({{qMolarMass, 0.03}, {qTemperature, 300}, {qDensity, 1.2}, {qDeltaT, 10}, {qDeltaV, 0.01}});
}

}  // namespace

TEST(SolvePlans, MadeFromTheStandardOrder)
{
    // G1, G2, ... in turn, without the groups named.
    const auto standardWithout = [](std::initializer_list<int> dropped) {
        std::string text;
        for (int group = 1; group <= static_cast<int>(GroupCount); ++group) {
            if (std::find(dropped.begin(), dropped.end(), group) == dropped.end()) {
                text += (text.empty() ? "G" : " G") + std::to_string(group);
            }
        }
        return text;
    };
    EXPECT_EQ(Describe(StandardPlan), standardWithout({}));
    EXPECT_EQ(Describe(PlanFromStandard({qInternalEnergy}, {qMolarMass})), standardWithout({3, 8}) + " G8");
    EXPECT_EQ(Describe(PlanFromStandard({}, {qInternalEnergy, qGasWork})), standardWithout({2, 3}) + " G3 G2");
    EXPECT_EQ(Describe(PlanFromStandard({qInternalEnergy}, {})), standardWithout({3}));
    for (const TSolvePlan& plan : PlansOfEveryShape()) {
        std::array<int, GroupCount + 1> seen{};
        for (const std::uint8_t group : plan.Groups()) {
            ASSERT_GE(group, 1);
            ASSERT_LE(group, GroupCount);
            EXPECT_EQ(++seen[group], 1) << Describe(plan);
        }
    }
    // Mr is only read: no group to drop or to run last.
    EXPECT_THROW(PlanFromStandard({}, {qRelativeMass}), std::invalid_argument);
    EXPECT_THROW(PlanFromStandard({qRelativeMass}, {}), std::invalid_argument);
}

TEST(RunSweeps, AllUnknownStaysUnknownUnderEveryPlan)
{
    for (const TSolvePlan& plan : PlansOfEveryShape()) {
        for (const bool constantPressure : {false, true}) {
            TQuantityValues values;
            TSweepRecord record;
            RunSweeps(values, plan, constantPressure, record);
            EXPECT_EQ(values, TQuantityValues{}) << Describe(plan);
            EXPECT_TRUE(record.firings.empty()) << Describe(plan);
        }
    }
}

TEST(RunSweeps, InternalEnergyFeedsPressureOnlyWhereThePlanHasItsGroup)
{
    const TQuantityValues given = Values({{qAmount, 2}, {qTemperature, 300}, {qVolume, 1}});

    TQuantityValues withU = given;
    TSweepRecord record;
    RunSweeps(withU, StandardPlan, false, record);
    ASSERT_GE(record.firings.size(), 2u);
    EXPECT_EQ(record.firings[0].rule->id, 6);
    EXPECT_EQ(record.firings[1].rule->id, 8);
    EXPECT_EQ(record.firings[1].sweep, 1);
    EXPECT_EQ(withU[qInternalEnergy], record.firings[0].result);
    EXPECT_EQ(withU[qPressure], record.firings[1].result);
    EXPECT_EQ(withU[qPressure], 4986.0);

    TQuantityValues withoutU = given;
    RunSweeps(withoutU, PressureLast, false);
    EXPECT_TRUE(IsUnknown(withoutU[qPressure]));
    EXPECT_TRUE(IsUnknown(withoutU[qInternalEnergy]));
}

TEST(RunSweeps, InternalEnergyCommandSetsUInTheFirstSweepAndKeepsIt)
{
    TQuantityValues values = Values({{qAmount, 2}, {qTemperature, 300}});
    TSweepRecord record;
    RunSweeps(values, WorkThenEnergyLast, false, record);
    EXPECT_EQ(SweepOfEachResult(record).at(qInternalEnergy), 1);
    EXPECT_EQ(values[qInternalEnergy], 7479.0);
}

TEST(RunSweeps, ChainThatNeedsAllFourSweeps)
{
    TQuantityValues values = FourSweepProblem();
    TSweepRecord record;
    RunSweeps(values, StandardPlan, true, record);
    const auto sweepOf = SweepOfEachResult(record);
    EXPECT_EQ(sweepOf.at(qParticleMass), 1);
    EXPECT_EQ(sweepOf.at(qEnergyTemperature), 1);
    EXPECT_EQ(sweepOf.at(qMeanKineticEnergy), 1);
    EXPECT_EQ(sweepOf.at(qConcentration), 2);
    EXPECT_EQ(sweepOf.at(qMeanSquareSpeed), 2);
    EXPECT_EQ(sweepOf.at(qPressure), 3);
    EXPECT_EQ(sweepOf.at(qGasWork), 4);
    EXPECT_EQ(sweepOf.at(qMass), 4);
    const std::vector<int> expectedRules{32, 39, 54, 21, 38, 9, 2, 56};
    std::vector<int> rulesOfChain;
    for (const int id : FiredRuleIds(record)) {
        if (std::find(expectedRules.begin(), expectedRules.end(), id) != expectedRules.end()) {
            rulesOfChain.push_back(id);
        }
    }
    EXPECT_EQ(rulesOfChain, expectedRules);
    EXPECT_FALSE(IsUnknown(values[qMass]));
}

TEST(RunSweeps, AmountCommandReachesNuAfterMassInTheFourthSweep)
{
    TQuantityValues values = FourSweepProblem();
    TSweepRecord record;
    RunSweeps(values, AmountLast, true, record);
    const auto ids = FiredRuleIds(record);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), 24);
    EXPECT_EQ(record.firings.back().sweep, 4);
    EXPECT_FALSE(IsUnknown(values[qAmount]));

    // With G7 in its standard place it runs before m is known.
    TQuantityValues standard = FourSweepProblem();
    RunSweeps(standard, StandardPlan, true);
    EXPECT_TRUE(IsUnknown(standard[qAmount]));
}

TEST(RunSweeps, NoFifthSweep)
{
    TQuantityValues values = FourSweepProblem();
    RunSweeps(values, WorkThenEnergyLast, true);
    EXPECT_TRUE(IsUnknown(values[qInternalEnergy]));
}

TEST(RunSweeps, WithoutConstantPressureTheChainNeverReachesMass)
{
    TQuantityValues values = FourSweepProblem();
    RunSweeps(values, StandardPlan, false);
    EXPECT_TRUE(IsUnknown(values[qGasWork]));
    EXPECT_TRUE(IsUnknown(values[qMass]));
}

TEST(RunSweeps, OverflowEndsTheRunAtTheFirstRule)
{
    for (const TSolvePlan& plan : PlansOfEveryShape()) {
        const std::string button = Describe(plan);
        TQuantityValues values = Values({{qParticleMass, 1e300}});
        TSweepRecord record;
        try {
            RunSweeps(values, plan, false, record);
            ADD_FAILURE() << button << ": no fault";
        } catch (const ArithmeticFault& fault) {
            EXPECT_STREQ(fault.what(), "Floating point overflow");
        }
        EXPECT_TRUE(record.firings.empty()) << button;
        EXPECT_EQ(values, Values({{qParticleMass, 1e300}})) << button;
        ResetArithmeticMode();
    }
}

// Random problems, random plans: whatever the user gave stays as given, and
// only unknowns get filled.
TEST(RunSweeps, NeverChangesAKnownValue)
{
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> magnitude(-3.0, 3.0);
    std::bernoulli_distribution known(0.35);
    std::bernoulli_distribution negative(0.1);
    for (int round = 0; round < 2000; ++round) {
        TQuantityValues given;
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            if (known(random)) {
                const double value = std::pow(10.0, magnitude(random));
                given.values[q] = negative(random) ? -value : value;
            }
        }
        for (const TSolvePlan& plan : PlansOfEveryShape()) {
            TQuantityValues values = given;
            RunSweeps(values, plan, (round & 1) != 0);
            for (std::size_t q = 0; q < QuantityCount; ++q) {
                if (!IsUnknown(given.values[q])) {
                    ASSERT_EQ(values.values[q], given.values[q]) << "round " << round << " " << Describe(plan);
                }
            }
        }
    }
}
