// The school formulas against the exact model of them that rule_model.py
// writes into SchoolRuleModel.inc from its own table of the physics: each
// formula's text, target, sources and condition, what the window's rules
// assume that the window does not check, and the results of every case.
#include "RuleModel.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

struct TModelSchoolRule {
    int id;
    TQuantity target;
    std::vector<TQuantity> sources;  // in any order
    TCondition condition;
    const char* conditionText;  // as solutions write it; empty for none
    const char* formula;
};

#include "SchoolRuleModel.inc"

std::vector<TQuantity> Sorted(std::vector<TQuantity> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

std::vector<TQuantity> Sorted(const TQuantityList& list)
{
    return Sorted(std::vector<TQuantity>(list.begin(), list.end()));
}

bool Listed(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

const TRuleCase& TypicalCaseOf(int id)
{
    const auto found =
        std::find_if(SchoolRuleCases.begin(), SchoolRuleCases.end(), [id](const TRuleCase& c) { return c.rule == id; });
    if (found == SchoolRuleCases.end())
        throw std::out_of_range("no case for rule " + std::to_string(id));
    return *found;
}

}  // namespace

TEST(SchoolRuleTable, FormulasAreTheModelsInTheirOrder)
{
    ASSERT_EQ(SchoolRules.size(), ModelSchoolRules.size());
    for (std::size_t i = 0; i < SchoolRules.size(); ++i) {
        const TRule& code = SchoolRules[i];
        const TModelSchoolRule& model = ModelSchoolRules[i];
        SCOPED_TRACE("R" + std::to_string(model.id));
        EXPECT_EQ(code.id, model.id);
        EXPECT_EQ(&RuleById(model.id), &code);
        EXPECT_EQ(code.target, model.target);
        EXPECT_EQ(Sorted(code.sources), Sorted(model.sources));
        EXPECT_EQ(code.alsoReads.size(), 0u) << "a school formula requires all it reads";
        EXPECT_EQ(code.scope.condition, model.condition);
        if (model.condition != TCondition::None) {
            EXPECT_STREQ(InfoOf(model.condition).text, model.conditionText);
        }
        EXPECT_EQ(code.scope.alsoAssumes, TCondition::None);
        EXPECT_FALSE(code.scope.monatomicOnly);
        EXPECT_NE(code.formula, nullptr);
        EXPECT_STREQ(code.formulaText, model.formula);
    }
}

TEST(SchoolRuleTable, WindowRulesAssumeWhatTheirPhysicsDoes)
{
    for (const TRule& rule : Rules) {
        SCOPED_TRACE("R" + std::to_string(rule.id));
        EXPECT_EQ(rule.scope.monatomicOnly, Listed(ModelMonatomicOnly, rule.id));
        EXPECT_EQ(rule.scope.alsoAssumes,
                  Listed(ModelAssumesConstantPressure, rule.id) ? TCondition::ConstantPressure : TCondition::None);
    }
    EXPECT_FALSE(HeatBalance.scope.monatomicOnly);
    EXPECT_EQ(HeatBalance.scope.alsoAssumes, TCondition::None);
}

TEST(SchoolFormulas, EveryCaseStoresTheExactModelResult)
{
    std::set<int> covered;
    for (const TRuleCase& c : SchoolRuleCases)
        covered.insert(c.rule);
    ASSERT_EQ(covered.size(), SchoolRules.size()) << "every school formula has cases";
    ASSERT_TRUE(std::any_of(SchoolRuleCases.begin(), SchoolRuleCases.end(), [](const TRuleCase& c) {
        return !SameBits(c.expected, c.inDouble);
    })) << "the cases should include one where double arithmetic gives another result";

    for (std::size_t i = 0; i < SchoolRuleCases.size(); ++i) {
        const TRuleCase& c = SchoolRuleCases[i];
        const TRule& rule = RuleById(c.rule);
        SCOPED_TRACE("R" + std::to_string(c.rule) + " (case " + std::to_string(i) + ")");
        TQuantityValues values = ValuesOf(c.operands);
        const TQuantityValues before = values;
        TNoObserver none;
        const double got = FireRule(rule, values, none);
        EXPECT_TRUE(SameBits(got, c.expected))
            << "R" << c.rule << " stores " << Hex(got) << ", the exact model gives " << Hex(c.expected)
            << (SameBits(got, c.inDouble) ? " (the result of computing in double throughout)" : "");
        EXPECT_TRUE(SameBits(values[rule.target], got));
        values[rule.target] = before[rule.target];
        EXPECT_EQ(values, before) << "a rule changes nothing but its target";
    }
}

// From each formula's typical case: any quantity it does not list may hold
// anything without changing the result, and doubling a listed one changes it.
TEST(SchoolFormulas, FormulaReadsWhatTheRuleLists)
{
    for (const TRule& rule : SchoolRules) {
        SCOPED_TRACE("R" + std::to_string(rule.id));
        const TRuleCase& c = TypicalCaseOf(rule.id);
        TQuantityValues values = ValuesOf(c.operands);
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            const auto quantity = static_cast<TQuantity>(q);
            if (std::find(rule.sources.begin(), rule.sources.end(), quantity) == rule.sources.end())
                values[quantity] = 7.0 + static_cast<double>(q);
        }
        TNoObserver none;
        EXPECT_TRUE(SameBits(FireRule(rule, values, none), c.expected)) << "it reads a quantity it does not list";

        for (const TQuantity quantity : rule.sources) {
            TQuantityValues doubled = ValuesOf(c.operands);
            doubled[quantity] *= 2;
            EXPECT_FALSE(SameBits(FireRule(rule, doubled, none), c.expected)) << InfoOf(quantity).symbol;
        }
    }
}

TEST(SchoolFormulas, WorkedExamples)
{
    for (const TWorkedExample& e : SchoolWorkedExamples) {
        SCOPED_TRACE("R" + std::to_string(e.rule));
        TQuantityValues values = ValuesOf(e.operands);
        TNoObserver none;
        const double got = FireRule(RuleById(e.rule), values, none);
        EXPECT_TRUE(SameBits(got, e.expected)) << Hex(got) << " instead of " << Hex(e.expected);
    }
}
