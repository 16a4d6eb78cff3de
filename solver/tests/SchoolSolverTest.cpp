// The school formulas' solver: the shortest chain, not the first rule in
// the table; a faulting rule set aside; conditions from given zeros only;
// the formulas of a monatomic gas kept from another; an assumption made only
// where no chain does without it.
#include "SchoolSolver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

TKnownValues Given(std::initializer_list<std::pair<TQuantity, double>> values)
{
    TKnownValues given;
    for (const auto& [q, value] : values) {
        given.Set(q, value);
    }
    return given;
}

std::vector<int> StepIds(const TSchoolChain& chain)
{
    std::vector<int> ids;
    for (const TRuleFiring& step : chain.steps) {
        ids.push_back(step.rule->id);
    }
    return ids;
}

// The rules by their formulas, so that a test reads like the physics.
int IdOf(TQuantity target, std::string_view formula)
{
    for (const std::span<const TRule> table : {Rules, SchoolRules}) {
        for (const TRule& rule : table) {
            if (rule.target == target && rule.formulaText == formula) {
                return rule.id;
            }
        }
    }
    ADD_FAILURE() << "no rule " << InfoOf(target).symbol << " = " << formula;
    return 0;
}

bool SameBits(double a, double b) { return Bits::BitCast<std::uint64_t>(a) == Bits::BitCast<std::uint64_t>(b); }

}  // namespace

// A = p · ΔV comes first in the table and could fire after ΔV = (V₁ · ΔT) /
// T₁; A = (ν · R) · ΔT needs one step.
TEST(SchoolSolver, TakesTheShortestChainNotTheFirstRule)
{
    const TKnownValues given =
        Given({{qPressure, 1e5}, {qVolume, 0.56}, {qTemperature, 280}, {qDeltaT, 15}, {qAmount, 24}, {qDeltaP, 0}});
    const TSchoolChain chain = SolveBySchoolFormulas(given, qGasWork);
    ASSERT_TRUE(chain.found);
    EXPECT_EQ(StepIds(chain), (std::vector<int>{IdOf(qGasWork, "(ν · R) · ΔT")}));
    EXPECT_TRUE(SameBits(chain.value, 2991.6));

    // Without ν the two-step chain is the shortest, its steps in order.
    TKnownValues withoutAmount = given;
    withoutAmount.known[qAmount] = false;
    const TSchoolChain longer = SolveBySchoolFormulas(withoutAmount, qGasWork);
    ASSERT_TRUE(longer.found);
    EXPECT_EQ(StepIds(longer), (std::vector<int>{IdOf(qDeltaV, "(V₁ · ΔT) / T₁"), 2}));
    EXPECT_TRUE(SameBits(longer.value, 3000.0000000000005));
}

// ν = ΔU / (((i / 2) · R) · ΔT) is the cheaper chain, and divides 0 by 0.
TEST(SchoolSolver, SetsAsideARuleThatFaultsAndGoesOn)
{
    const TKnownValues given =
        Given({{qDeltaU, 0}, {qDeltaT, 0}, {qDegreesOfFreedom, 5}, {qMass, 0.58}, {qRelativeMass, 29}});
    const TSchoolChain chain = SolveBySchoolFormulas(given, qAmount);
    ASSERT_TRUE(chain.found);
    EXPECT_EQ(StepIds(chain), (std::vector<int>{27, 24}));  // M = Mr / 1000, ν = m / M
    EXPECT_TRUE(SameBits(chain.value, 19.999999999999996));
}

// Boyle's law needs T = const, which a given ΔT = 0 states; equal
// temperatures derived from the states say nothing of the process, and then
// the combined law serves. Without either, what is nearest names the
// condition.
TEST(SchoolSolver, ConditionsHoldByGivenZerosAlone)
{
    const TKnownValues states = Given({{qPressure, 1e5}, {qVolume, 0.008}, {qVolume2, 0.006}});

    TKnownValues isothermal = states;
    isothermal.Set(qDeltaT, 0);
    const TSchoolChain boyle = SolveBySchoolFormulas(isothermal, qPressure2);
    ASSERT_TRUE(boyle.found);
    EXPECT_EQ(StepIds(boyle), (std::vector<int>{IdOf(qPressure2, "(p₁ · V₁) / V₂")}));

    TKnownValues sameTemperatures = states;
    sameTemperatures.Set(qTemperature, 300);
    sameTemperatures.Set(qTemperature2, 300);
    const TSchoolChain combined = SolveBySchoolFormulas(sameTemperatures, qPressure2);
    ASSERT_TRUE(combined.found);
    EXPECT_EQ(StepIds(combined), (std::vector<int>{IdOf(qPressure2, "((p₁ · V₁) · T₂) / (T₁ · V₂)")}));
    EXPECT_TRUE(SameBits(combined.value, boyle.value));

    const TSchoolChain none = SolveBySchoolFormulas(states, qPressure2);
    EXPECT_FALSE(none.found);
    ASSERT_NE(none.nearest.rule, nullptr);
    EXPECT_EQ(none.nearest.rule->id, IdOf(qPressure2, "(p₁ · V₁) / V₂"));
    EXPECT_TRUE(none.nearest.missing.empty());
    EXPECT_EQ(none.nearest.unmet, TCondition::ConstantTemperature);
}

// U = (1.5 · p) · V (R7) is the monatomic gas's: for i = 5 the i/2 form
// takes its place; for i = 3 the window's rule comes first; with i not
// given it is assumed, and said so.
TEST(SchoolSolver, MonatomicFormulasOnlyForAMonatomicGas)
{
    struct TCase {
        std::vector<std::pair<TQuantity, double>> i;
        int rule;
        double energy;
        bool assumes;
    };
    const int iForm = IdOf(qInternalEnergy, "((i / 2) · p) · V");
    const TCase cases[] = {
        {{{qDegreesOfFreedom, 5}}, iForm, 500000, false},
        {{{qDegreesOfFreedom, 6}}, iForm, 600000, false},
        {{{qDegreesOfFreedom, 3}}, 7, 300000, false},
        {{}, 7, 300000, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.rule);
        TKnownValues given = Given({{qPressure, 1e5}, {qVolume, 2}});
        for (const auto& [q, value] : c.i) {
            given.Set(q, value);
        }
        const TSchoolChain chain = SolveBySchoolFormulas(given, qInternalEnergy);
        ASSERT_TRUE(chain.found);
        EXPECT_EQ(StepIds(chain), std::vector<int>{c.rule});
        EXPECT_TRUE(SameBits(chain.value, c.energy));
        EXPECT_EQ(chain.assumesMonatomic, c.assumes);
    }

    // Nothing else gives U for a diatomic gas: the nearest formula is never
    // one of the monatomic gas.
    const TSchoolChain missing =
        SolveBySchoolFormulas(Given({{qDegreesOfFreedom, 5}, {qPressure, 1e5}}), qInternalEnergy);
    ASSERT_FALSE(missing.found);
    ASSERT_NE(missing.nearest.rule, nullptr);
    EXPECT_FALSE(missing.nearest.rule->scope.monatomicOnly);
    EXPECT_EQ(missing.nearest.missing, std::vector<TQuantity>{qVolume});
}

// 400 mol heated by 300 K at p = const with 1.8 MJ: ΔU = (i / 2) · νRΔT
// is one step, but takes an unnamed gas for monatomic; the first law does
// without.
TEST(SchoolSolver, AssumesTheKindOfGasOnlyWhereNoChainDoesWithout)
{
    const TKnownValues given = Given({{qAmount, 400}, {qDeltaT, 300}, {qHeat, 1.8e6}, {qDeltaP, 0}});
    const TSchoolChain chain = SolveBySchoolFormulas(given, qDeltaU);
    ASSERT_TRUE(chain.found);
    EXPECT_EQ(StepIds(chain), (std::vector<int>{IdOf(qGasWork, "(ν · R) · ΔT"), IdOf(qDeltaU, "Q − A")}));
    EXPECT_TRUE(SameBits(chain.value, 802800.0));
    EXPECT_FALSE(chain.assumesMonatomic);

    TKnownValues noHeat = given;
    noHeat.known[qHeat] = false;
    const TSchoolChain assumed = SolveBySchoolFormulas(noHeat, qDeltaU);
    ASSERT_TRUE(assumed.found);
    EXPECT_EQ(StepIds(assumed), (std::vector<int>{IdOf(qDeltaU, "(((i / 2) · ν) · R) · ΔT")}));
    EXPECT_TRUE(SameBits(assumed.value, 1495800.0));
    EXPECT_TRUE(assumed.assumesMonatomic);
}

// Q = 0 given: ΔU = −A, not ΔU = Q − A with the 0 put in; both one step.
TEST(SchoolSolver, PrefersASpecialCaseToAZeroPutIn)
{
    const TSchoolChain chain = SolveBySchoolFormulas(Given({{qHeat, 0}, {qGasWork, -500}}), qDeltaU);
    ASSERT_TRUE(chain.found);
    EXPECT_EQ(StepIds(chain), (std::vector<int>{IdOf(qDeltaU, "−A")}));
    EXPECT_TRUE(SameBits(chain.value, 500.0));

    // A known 0 is a value: A = 0 at V = const is found, and used.
    const TSchoolChain isochoric = SolveBySchoolFormulas(Given({{qDeltaV, 0}, {qDeltaU, 1495.8}}), qHeat);
    ASSERT_TRUE(isochoric.found);
    EXPECT_EQ(StepIds(isochoric), (std::vector<int>{IdOf(qHeat, "ΔU")}));
    const TSchoolChain work = SolveBySchoolFormulas(Given({{qDeltaV, 0}}), qGasWork);
    ASSERT_TRUE(work.found);
    EXPECT_TRUE(SameBits(work.value, 0.0));
}

// R1, R26 and R56 solve A = (m / M) · R · ΔT, which holds at p = const: the
// window fires them without asking, the school formulas only then.
TEST(SchoolSolver, WindowRulesOnlyWhereTheirPhysicsHolds)
{
    const TKnownValues adiabatic =
        Given({{qGasWork, 2000}, {qMass, 0.28}, {qMolarMass, 0.028}, {qDegreesOfFreedom, 5}, {qHeat, 0}});
    const TSchoolChain chain = SolveBySchoolFormulas(adiabatic, qDeltaT);
    ASSERT_TRUE(chain.found);
    EXPECT_EQ(StepIds(chain), (std::vector<int>{IdOf(qDeltaU, "−A"), IdOf(qDeltaT, "ΔU / (((i / 2) · (m / M)) · R)")}));
    EXPECT_TRUE(SameBits(chain.value, -9.6269554753309254));

    TKnownValues isobaric = adiabatic;
    isobaric.known[qHeat] = false;
    isobaric.Set(qDeltaP, 0);
    const TSchoolChain r1 = SolveBySchoolFormulas(isobaric, qDeltaT);
    ASSERT_TRUE(r1.found);
    EXPECT_EQ(StepIds(r1), std::vector<int>{1});
}
