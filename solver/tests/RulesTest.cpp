// The rule base against an exact model of it: rule_model.py writes
// RuleModel.inc from its own table of the physics (the rules, the heat
// balance, the groups it derives, and cases for every formula). Here the C++
// table and formulas meet that model, and rules fire as they should.
#include "Rules.h"
#include "RuleModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

struct TModelRule {
    int id;  // 0 for the heat balance
    TQuantity target;
    std::vector<TQuantity> sources;    // in any order
    std::vector<TQuantity> alsoReads;  // read by the formula, not required known
    bool constantPressure;
    const char* formula;
};

struct TModelGroup {
    int id;
    TQuantity target;
    int firstRule;
    int lastRule;
};

#include "RuleModel.inc"

const TRule& CodeRule(int id) { return id == 0 ? HeatBalance : RuleById(id); }

// A rule keeps its id wherever it stands, so the model's rules are found by
// id, not by place.
const TModelRule& ModelRule(int id)
{
    if (id == 0)
        return ModelHeatBalance;
    const auto found =
        std::find_if(ModelRules.begin(), ModelRules.end(), [id](const TModelRule& rule) { return rule.id == id; });
    if (found == ModelRules.end())
        throw std::out_of_range("no model rule " + std::to_string(id));
    return *found;
}

// The ids of the model's rules, the heat balance last.
std::vector<int> ModelRuleIds()
{
    std::vector<int> ids;
    for (const TModelRule& rule : ModelRules)
        ids.push_back(rule.id);
    ids.push_back(ModelHeatBalance.id);
    return ids;
}

template <typename TList>
std::vector<TQuantity> Sorted(const TList& list)
{
    std::vector<TQuantity> sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The first case of each rule has the typical values of a school problem.
const TRuleCase& TypicalCaseOf(int id)
{
    const auto found =
        std::find_if(RuleCases.begin(), RuleCases.end(), [id](const TRuleCase& c) { return c.rule == id; });
    if (found == RuleCases.end())
        throw std::out_of_range("no case for rule " + std::to_string(id));
    return *found;
}

class TFiringLog {
public:
    struct TFiring {
        int rule;
        TQuantityValues before;
        double result;
    };

    void SweepBegins(int) noexcept {}
    void RuleFired(const TRule& rule, const TQuantityValues& before, double result)
    {
        firings.push_back({rule.id, before, result});
    }

    std::vector<TFiring> firings;
};

// Quantities by their formula symbols, so that the cases below read like the
// physics; all of them, whether a case names them or not.
namespace sym {
[[maybe_unused]] inline constexpr TQuantity m = qMass, M = qMolarMass, Mr = qRelativeMass, nu = qAmount, V = qVolume,
                                            T = qTemperature, p = qPressure, n = qConcentration, m0 = qParticleMass,
                                            N = qMoleculeCount, rho = qDensity, E = qMeanKineticEnergy,
                                            v2 = qMeanSquareSpeed, Theta = qEnergyTemperature, A = qGasWork,
                                            U = qInternalEnergy, dT = qDeltaT, dV = qDeltaV, dU = qDeltaU, Q = qHeat;
}  // namespace sym

TEST(RuleFormulas, EveryCaseStoresTheExactModelResult)
{
    std::set<int> covered;
    for (const TRuleCase& c : RuleCases)
        covered.insert(c.rule);
    const std::vector<int> ids = ModelRuleIds();
    ASSERT_EQ(covered, std::set<int>(ids.begin(), ids.end())) << "every rule and the heat balance have cases";
    ASSERT_TRUE(std::any_of(RuleCases.begin(), RuleCases.end(), [](const TRuleCase& c) {
        return !SameBits(c.expected, c.inDouble);
    })) << "the cases should include one where double arithmetic gives another result";

    for (std::size_t i = 0; i < RuleCases.size(); ++i) {
        const TRuleCase& c = RuleCases[i];
        const TRule& rule = CodeRule(c.rule);
        SCOPED_TRACE("R" + std::to_string(c.rule) + " (case " + std::to_string(i) + ")");
        TQuantityValues values = ValuesOf(c.operands);
        const TQuantityValues before = values;

        EXPECT_TRUE(ApplyRule(rule, values, true));
        const double got = values[rule.target];
        EXPECT_TRUE(SameBits(got, c.expected))
            << "R" << c.rule << " stores " << Hex(got) << ", the exact model gives " << Hex(c.expected)
            << (SameBits(got, c.inDouble) ? " (the result of computing in double throughout)" : "");
        values[rule.target] = before[rule.target];
        EXPECT_EQ(values, before) << "a rule changes nothing but its target";
    }
}

TEST(RuleTable, RulesAreTheModelsInTheStandardOrder)
{
    ASSERT_EQ(Rules.size(), ModelRules.size());
    for (std::size_t i = 0; i <= Rules.size(); ++i) {
        const bool heat = i == Rules.size();
        const TRule& code = heat ? HeatBalance : Rules[i];
        const TModelRule& model = heat ? ModelHeatBalance : ModelRules[i];
        SCOPED_TRACE(heat ? std::string("heat balance") : "R" + std::to_string(model.id));
        EXPECT_EQ(code.id, model.id);
        if (!heat) {
            EXPECT_EQ(&RuleById(model.id), &code);
        }
        EXPECT_EQ(code.target, model.target);
        EXPECT_EQ(Sorted(code.Sources()), Sorted(model.sources));
        EXPECT_EQ(Sorted(code.alsoReads), Sorted(model.alsoReads));
        EXPECT_EQ(code.scope.condition == TCondition::ConstantPressure, model.constantPressure);
        EXPECT_NE(code.formula, nullptr);
        EXPECT_STREQ(code.formulaText, model.formula);
    }
    EXPECT_THROW(RuleById(0), std::out_of_range);
    EXPECT_THROW(RuleById(static_cast<int>(Rules.size()) + 1), std::out_of_range);
}

TEST(RuleTable, GroupsAreTheRunsOfOneTarget)
{
    ASSERT_EQ(RuleBase.size(), ModelGroups.size());
    const TRule* next = Rules.data();
    for (std::size_t g = 0; g < RuleBase.size(); ++g) {
        const TRuleGroup& group = RuleBase[g];
        const TModelGroup& model = ModelGroups[g];
        SCOPED_TRACE("G" + std::to_string(model.id));
        EXPECT_EQ(group.id, model.id);
        EXPECT_EQ(&GroupById(model.id), &group);
        EXPECT_EQ(group.target, model.target);
        EXPECT_EQ(GroupTargets[g], model.target);
        EXPECT_EQ(GroupIdOf(model.target), model.id);
        const auto size = std::count_if(ModelRules.begin(), ModelRules.end(),
                                        [&model](const TModelRule& rule) { return rule.target == model.target; });
        ASSERT_EQ(group.rules.size(), static_cast<std::size_t>(size));
        EXPECT_EQ(group.rules.front().id, model.firstRule);
        EXPECT_EQ(group.rules.back().id, model.lastRule);
        // The groups cut the rule list into consecutive runs, in order.
        EXPECT_EQ(group.rules.data(), next);
        next = group.rules.data() + group.rules.size();
    }
    EXPECT_EQ(next, Rules.data() + Rules.size());

    for (std::size_t q = 0; q < QuantityCount; ++q) {
        const auto quantity = static_cast<TQuantity>(q);
        const bool computed = std::any_of(ModelGroups.begin(), ModelGroups.end(),
                                          [quantity](const TModelGroup& g) { return g.target == quantity; });
        if (!computed) {
            EXPECT_EQ(GroupIdOf(quantity), 0) << InfoOf(quantity).symbol << " is only read";
        }
    }
    EXPECT_THROW(GroupById(0), std::out_of_range);
    EXPECT_THROW(GroupById(static_cast<int>(GroupCount) + 1), std::out_of_range);
}

// From each rule's typical case, by the model's table: a known target, an
// unticked p=coust box where the rule needs it, and each source blanked in
// turn (as +0 and as -0) keep it from firing; every other rule fires the same
// with the box unticked, and a quantity read but not required, blanked, gives
// a zero that leaves the target unknown.
TEST(RuleFiring, FiresOnlyForAnUnknownTargetWithEverySourceKnown)
{
    for (const int id : ModelRuleIds()) {
        SCOPED_TRACE("R" + std::to_string(id));
        const TRule& rule = CodeRule(id);
        const TModelRule& model = ModelRule(id);
        const TRuleCase& c = TypicalCaseOf(id);
        const TQuantityValues start = ValuesOf(c.operands);

        for (double known : {42.0, -1e-310}) {
            TQuantityValues values = start;
            values[model.target] = known;
            const TQuantityValues before = values;
            EXPECT_FALSE(ApplyRule(rule, values, true));
            EXPECT_EQ(values, before) << "known target " << known;
        }

        TQuantityValues unticked = start;
        EXPECT_EQ(ApplyRule(rule, unticked, false), !model.constantPressure);
        if (model.constantPressure) {
            EXPECT_EQ(unticked, start);
        } else {
            EXPECT_TRUE(SameBits(unticked[model.target], c.expected));
        }

        for (TQuantity source : model.sources) {
            for (double blank : {0.0, -0.0}) {
                TQuantityValues values = start;
                values[source] = blank;
                const TQuantityValues before = values;
                EXPECT_FALSE(ApplyRule(rule, values, true));
                EXPECT_EQ(values, before) << InfoOf(source).symbol << " = " << Hex(blank) << " is unknown";
            }
        }
        for (TQuantity read : model.alsoReads) {
            TQuantityValues values = start;
            values[read] = 0;
            const TQuantityValues before = values;
            EXPECT_TRUE(ApplyRule(rule, values, true)) << InfoOf(read).symbol << " is not required";
            EXPECT_EQ(values, before) << "a zero result leaves " << InfoOf(model.target).symbol << " unknown";
        }
    }
}

// What a rule lists as read (sources and alsoReads, which the explanation
// shows) is what its formula reads: from the typical case, any other quantity
// may hold anything without changing the result, and doubling a listed one
// changes it.
TEST(RuleFiring, FormulaReadsWhatTheRuleLists)
{
    for (const int id : ModelRuleIds()) {
        SCOPED_TRACE("R" + std::to_string(id));
        const TRule& rule = CodeRule(id);
        const TRuleCase& c = TypicalCaseOf(id);
        std::vector<TQuantity> listed(rule.sources.begin(), rule.sources.end());
        listed.insert(listed.end(), rule.alsoReads.begin(), rule.alsoReads.end());

        TQuantityValues values = ValuesOf(c.operands);
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            const auto quantity = static_cast<TQuantity>(q);
            if (quantity != rule.target && std::find(listed.begin(), listed.end(), quantity) == listed.end())
                values[quantity] = 7.0 + static_cast<double>(q);
        }
        EXPECT_TRUE(ApplyRule(rule, values, true));
        EXPECT_TRUE(SameBits(values[rule.target], c.expected)) << "the formula reads a quantity it does not list";

        for (const TQuantity quantity : listed) {
            TQuantityValues doubled = ValuesOf(c.operands);
            doubled[quantity] *= 2;
            ApplyRule(rule, doubled, true);
            EXPECT_FALSE(SameBits(doubled[rule.target], c.expected)) << InfoOf(quantity).symbol << " is not read";
        }
    }
}

TEST(RuleFiring, AllQuantitiesKnownNothingChanges)
{
    // Every value but zero is known; no rule may fire, so none need agree.
    TQuantityValues values;
    for (std::size_t q = 0; q < QuantityCount; ++q)
        values.values[q] = 1.0 + static_cast<double>(q);
    const TQuantityValues before = values;
    TFiringLog log;
    for (bool constantPressure : {true, false}) {
        for (const TRule& rule : Rules)
            EXPECT_FALSE(ApplyRule(rule, values, constantPressure, log));
        for (const TRuleGroup& group : RuleBase)
            ApplyGroup(group, values, constantPressure, log);
    }
    EXPECT_EQ(values, before);
    EXPECT_TRUE(log.firings.empty());
}

// Worked examples with round numbers; each result is the double nearest to the
// decimal rule_model.py writes, which it confirms for the extended evaluation.
TEST(RuleFiring, WorkedExamples)
{
    for (std::size_t i = 0; i < WorkedExamples.size(); ++i) {
        const TWorkedExample& e = WorkedExamples[i];
        const TRule& rule = RuleById(e.rule);
        SCOPED_TRACE("R" + std::to_string(e.rule) + ", example " + std::to_string(i));
        TQuantityValues values = ValuesOf(e.operands);
        const TQuantityValues before = values;
        EXPECT_NO_THROW(ApplyRule(rule, values, true));
        if (e.expected == 0) {
            EXPECT_TRUE(IsUnknown(values[rule.target])) << Hex(values[rule.target]);
        } else {
            EXPECT_TRUE(SameBits(values[rule.target], e.expected))
                << Hex(values[rule.target]) << " instead of " << Hex(e.expected);
        }
        values[rule.target] = before[rule.target];
        EXPECT_EQ(values, before);
    }
}

TEST(RuleFiring, ResultBeyondTheDoubleRangeIsAnOverflowFaultAndStoresNothing)
{
    for (double m0 : {1e300, -1e300}) {
        SCOPED_TRACE(Hex(m0));
        TQuantityValues values;
        values[qParticleMass] = m0;
        const TQuantityValues before = values;
        try {
            ApplyRule(RuleById(30), values, false);
            ADD_FAILURE() << "NA · m0 should overflow";
        } catch (const ArithmeticFault& fault) {
            EXPECT_EQ(fault.Kind(), TArithmeticFaultKind::Overflow);
            EXPECT_STREQ(fault.what(), "Floating point overflow");
        }
        EXPECT_EQ(values, before);
        ResetArithmeticMode();
    }
}

TEST(RuleGroups, FirstRuleThatFiresFixesTheTarget)
{
    TQuantityValues values;
    values[qMass] = 2;
    values[qAmount] = 4;
    values[qParticleMass] = 5e-26;
    const TQuantityValues before = values;
    TFiringLog log;
    ApplyGroup(GroupById(8), values, true, log);

    EXPECT_TRUE(SameBits(values[qMolarMass], 0.5));
    ASSERT_EQ(log.firings.size(), 1u) << "R30 must not fire once R29 has set M";
    EXPECT_EQ(log.firings[0].rule, 29);
    EXPECT_EQ(log.firings[0].before, before);
    EXPECT_TRUE(SameBits(log.firings[0].result, 0.5));
    values[qMolarMass] = 0;
    EXPECT_EQ(values, before);
}

TEST(RuleGroups, KnownTargetIsKeptWhateverTheGroupCouldCompute)
{
    using namespace sym;
    struct TCase {
        int group;
        std::vector<TOperand> operands;
    };
    const TCase cases[] = {
        {4, {{p, 100}, {n, 2.7e25}, {T, 300}}},  // R9 would give about 1.1e5
        {8, {{M, 0.032}, {m, 2}, {nu, 4}, {m0, 5e-26}, {Mr, 29}, {N, 6.02e23}}},
        {15, {{E, 6e-21}, {U, 3000}, {N, 6.02e23}, {T, 300}, {Theta, 4e-21}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("G" + std::to_string(c.group));
        TQuantityValues values = ValuesOf(c.operands);
        const TQuantityValues before = values;
        TFiringLog log;
        ApplyGroup(GroupById(c.group), values, true, log);
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.firings.empty());
    }
}

TEST(RuleGroups, WorkAtConstantPressureNeedsTheTick)
{
    using namespace sym;
    struct TCase {
        std::vector<TOperand> operands;
        bool constantPressure;
        double work;  // zero: A stays unknown
    };
    const TCase cases[] = {
        {{{p, 200}, {dV, 3}}, true, 600},  // R2
        {{{p, 200}, {dV, 3}}, false, 0},
        {{{m, 1}, {M, 1}, {dT, 10}}, true, 83.1},            // R3, p unknown
        {{{p, 200}, {m, 1}, {M, 1}, {dT, 10}}, true, 83.1},  // R3, ΔV unknown
        {{{m, 1}, {M, 1}, {dT, 10}}, false, 0},
        {{{p, 200}, {dV, 3}, {dU, 500}, {Q, 200}}, false, -300},  // R4 needs no tick
        {{{p, 200}, {dV, 3}, {dU, 500}, {Q, 200}}, true, 600},    // R2 comes first
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        TQuantityValues values = ValuesOf(cases[i].operands);
        ApplyGroup(GroupById(2), values, cases[i].constantPressure);
        EXPECT_TRUE(SameBits(values[qGasWork], cases[i].work)) << Hex(values[qGasWork]);
    }
}

}  // namespace
