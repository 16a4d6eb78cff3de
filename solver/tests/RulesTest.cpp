// The rule base: each formula against an exact model of it (rule_model.py,
// which writes RuleCases.inc), the shape of the table, and when a rule fires.
#include "Rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct TOperand {
    TQuantity quantity;
    double value;
};

struct TRuleCase {
    int rule;
    std::vector<TOperand> operands;
    double expected;  // extended evaluation, rounded once to double
    double inDouble;  // the same formula computed in double throughout
};

const std::vector<TRuleCase> RuleCases = {
#include "RuleCases.inc"
};

std::string Hex(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

bool SameBits(double a, double b) { return Bits::BitCast<std::uint64_t>(a) == Bits::BitCast<std::uint64_t>(b); }

TQuantityValues ValuesOf(const std::vector<TOperand>& operands)
{
    TQuantityValues values;
    for (const TOperand& o : operands)
        values[o.quantity] = o.value;
    return values;
}

// The first case of each rule has the typical values of a school problem.
const TRuleCase* TypicalCaseOf(int id)
{
    const auto found =
        std::find_if(RuleCases.begin(), RuleCases.end(), [id](const TRuleCase& c) { return c.rule == id; });
    return found == RuleCases.end() ? nullptr : &*found;
}

class TFiringLog final : public TRuleObserver {
public:
    struct TFiring {
        int rule;
        TQuantityValues before;
        double result;
    };

    void RuleFired(const TRule& rule, const TQuantityValues& before, double result) override
    {
        firings.push_back({rule.id, before, result});
    }

    std::vector<TFiring> firings;
};

// Quantities by their formula symbols, so that the tables below read like the
// physics.
namespace sym {
inline constexpr TQuantity m = qMass, M = qMolarMass, Mr = qRelativeMass, nu = qAmount, V = qVolume, T = qTemperature,
                           p = qPressure, n = qConcentration, m0 = qParticleMass, N = qMoleculeCount, rho = qDensity,
                           E = qMeanKineticEnergy, v2 = qMeanSquareSpeed, Theta = qEnergyTemperature, A = qGasWork,
                           U = qInternalEnergy, dT = qDeltaT, dV = qDeltaV, dU = qDeltaU, Q = qHeat;
}  // namespace sym

struct TRuleRow {
    int id;
    TQuantity target;
    std::vector<TQuantity> sources;
    bool constantPressure;
    const char* formula;  // the text shown for the rule
};

std::vector<TRuleRow> ExpectedRules()
{
    using namespace sym;
    return {
        {1, dT, {A, m, M}, false, "A / ((m / M) · R)"},
        {2, A, {p, dV}, true, "p · ΔV"},
        {3, A, {m, M, dT}, true, "((m / M) · R) · ΔT"},
        {4, A, {dU, Q}, false, "Q − ΔU"},
        {5, U, {N, E}, false, "N · E"},
        {6, U, {nu, T}, false, "((1.5 · ν) · R) · T"},
        {7, U, {p, V}, false, "(1.5 · p) · V"},
        {8, p, {U, V}, false, "U / (1.5 · V)"},
        {9, p, {n, T}, false, "(k · n) · T"},
        {10, p, {m, M, T, V}, false, "(((m / M) · R) · T) / V"},
        {11, p, {rho, v2}, false, "(⅓ · ρ) · v²"},
        {12, p, {m0, n, v2}, false, "((⅓ · m0) · n) · v²"},
        {13, p, {n, E}, false, "(⅔ · n) · E"},
        {14, p, {Theta, V, N}, false, "Θ / (V / N)"},
        {15, V, {U, p}, false, "U / (1.5 · p)"},
        {16, V, {m, rho}, false, "m / ρ"},
        {17, V, {Theta, p, N}, false, "Θ / (p / N)"},
        {18, V, {m, M, T, p}, false, "(((m / M) · R) · T) / p"},
        {19, n, {p, T}, false, "p / (k · T)"},
        {20, n, {p, m0, v2}, false, "p / ((⅓ · m0) · v²)"},
        {21, n, {rho, m0}, false, "ρ / m0"},
        {22, n, {p, E}, false, "p / (⅔ · E)"},
        {23, nu, {U, T}, false, "U / (12.465 · T)"},
        {24, nu, {M, m}, false, "m / M"},
        {25, nu, {p, V, T}, false, "(p · V) / (R · T)"},
        {26, M, {m, A, dT}, false, "m / (A / (R · ΔT))"},
        {27, M, {Mr}, false, "Mr / 1000"},
        {28, M, {m, p, V, T}, false, "m / ((p · V) / (R · T))"},
        {29, M, {m, nu}, false, "m / ν"},
        {30, M, {m0}, false, "NA · m0"},
        {31, M, {m, N}, false, "(NA · m) / N"},
        {32, m0, {M}, false, "M / NA"},
        {33, m0, {p, n, v2}, false, "p / ((⅓ · n) · v²)"},
        {34, m0, {rho, n}, false, "ρ / n"},
        {35, m0, {E, v2}, false, "E / (v² / 2)"},
        {36, v2, {p, m0, n}, false, "p / ((⅓ · m0) · n)"},
        {37, v2, {p, rho}, false, "p / (⅓ · ρ)"},
        {38, v2, {E, m0}, false, "E / (m0 / 2)"},
        {39, Theta, {T}, false, "k · T"},
        {40, Theta, {E}, false, "⅔ · E"},
        {41, Theta, {p, V, N}, false, "(p · V) / N"},
        {42, N, {U, E}, false, "U / E"},
        {43, N, {m, M}, false, "(NA · m) / M"},
        {44, N, {p, V, Theta}, false, "(p · V) / Θ"},
        {45, T, {U, nu}, false, "U / ((1.5 · ν) · R)"},
        {46, T, {E}, false, "(⅔ · E) / k"},
        {47, T, {p, n}, false, "p / (k · n)"},
        {48, T, {p, m, M}, false, "(p · V) / ((m / M) · R)"},  // V is read, not required
        {49, rho, {m, V}, false, "m / V"},
        {50, rho, {m0, n}, false, "m0 · n"},
        {51, E, {U, N}, false, "U / N"},
        {52, E, {m0, v2}, false, "(m0 · v²) / 2"},
        {53, E, {p, n}, false, "p / (⅔ · n)"},
        {54, E, {Theta}, false, "Θ / ⅔"},
        {55, E, {T}, false, "(1.5 · k) · T"},
        {56, m, {M, A, dT}, false, "(A / (R · ΔT)) · M"},
        {57, m, {nu, M}, false, "ν · M"},
        {58, m, {N, M}, false, "N / (NA / M)"},
        {59, m, {p, V, T, M}, false, "((p · V) / (R · T)) · M"},
        {60, m, {rho, V}, false, "ρ · V"},
    };
}

struct TGroupRow {
    int id;
    TQuantity target;
    int firstRule;
    int lastRule;
};

std::vector<TGroupRow> ExpectedGroups()
{
    using namespace sym;
    return {
        {1, dT, 1, 1},   {2, A, 2, 4},      {3, U, 5, 7},    {4, p, 8, 14},    {5, V, 15, 18},      {6, n, 19, 22},
        {7, nu, 23, 25}, {8, M, 26, 31},    {9, m0, 32, 35}, {10, v2, 36, 38}, {11, Theta, 39, 41}, {12, N, 42, 44},
        {13, T, 45, 48}, {14, rho, 49, 50}, {15, E, 51, 55}, {16, m, 56, 60},
    };
}

TEST(RuleFormulas, EveryCaseStoresTheExactModelResult)
{
    std::set<int> covered;
    for (const TRuleCase& c : RuleCases)
        covered.insert(c.rule);
    ASSERT_EQ(covered.size(), RuleCount);
    ASSERT_EQ(*covered.begin(), 1);
    ASSERT_EQ(*covered.rbegin(), 60);
    ASSERT_TRUE(std::any_of(RuleCases.begin(), RuleCases.end(), [](const TRuleCase& c) {
        return !SameBits(c.expected, c.inDouble);
    })) << "the cases should include one where double arithmetic gives another result";

    for (std::size_t i = 0; i < RuleCases.size(); ++i) {
        const TRuleCase& c = RuleCases[i];
        const TRule& rule = RuleById(c.rule);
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

TEST(RuleTable, RulesAndGroupsAreThePhysicsInTheStandardOrder)
{
    const std::vector<TRuleRow> expected = ExpectedRules();
    ASSERT_EQ(Rules.size(), expected.size());
    for (std::size_t i = 0; i < Rules.size(); ++i) {
        const TRule& rule = Rules[i];
        const TRuleRow& row = expected[i];
        SCOPED_TRACE("R" + std::to_string(row.id));
        EXPECT_EQ(rule.id, row.id);
        EXPECT_EQ(&RuleById(row.id), &rule);
        EXPECT_EQ(rule.target, row.target);
        EXPECT_EQ(rule.needsConstantPressure, row.constantPressure);
        std::vector<TQuantity> sources(rule.Sources().begin(), rule.Sources().end());
        std::vector<TQuantity> wanted = row.sources;
        std::sort(sources.begin(), sources.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(sources, wanted);
        EXPECT_NE(rule.formula, nullptr);
        EXPECT_STREQ(rule.formulaText, row.formula);
    }

    const std::vector<TGroupRow> groups = ExpectedGroups();
    ASSERT_EQ(RuleBase.size(), groups.size());
    const TRule* next = Rules.data();
    for (std::size_t g = 0; g < RuleBase.size(); ++g) {
        const TRuleGroup& group = RuleBase[g];
        const TGroupRow& row = groups[g];
        SCOPED_TRACE("G" + std::to_string(row.id));
        EXPECT_EQ(group.id, row.id);
        EXPECT_EQ(&GroupById(row.id), &group);
        EXPECT_EQ(group.target, row.target);
        ASSERT_EQ(group.rules.size(), static_cast<std::size_t>(row.lastRule - row.firstRule + 1));
        // The groups cut the rule list into consecutive runs, in order.
        EXPECT_EQ(group.rules.data(), next);
        EXPECT_EQ(group.rules.front().id, row.firstRule);
        for (const TRule& rule : group.rules)
            EXPECT_EQ(rule.target, group.target);
        next = group.rules.data() + group.rules.size();
    }
    EXPECT_EQ(next, Rules.data() + Rules.size());

    EXPECT_THROW(RuleById(0), std::out_of_range);
    EXPECT_THROW(RuleById(61), std::out_of_range);
    EXPECT_THROW(GroupById(0), std::out_of_range);
    EXPECT_THROW(GroupById(17), std::out_of_range);
}

// From each rule's typical case: a known target, an unticked p=const box for
// R2 and R3, and each source blanked in turn (as +0 and as -0) keep it from
// firing; every other rule fires the same with the box unticked.
TEST(RuleFiring, FiresOnlyForAnUnknownTargetWithEverySourceKnown)
{
    for (const TRule& rule : Rules) {
        SCOPED_TRACE("R" + std::to_string(rule.id));
        const TRuleCase* typical = TypicalCaseOf(rule.id);
        ASSERT_NE(typical, nullptr);
        const TRuleCase& c = *typical;
        const TQuantityValues start = ValuesOf(c.operands);

        for (double known : {42.0, -1e-310}) {
            TQuantityValues values = start;
            values[rule.target] = known;
            const TQuantityValues before = values;
            EXPECT_FALSE(ApplyRule(rule, values, true));
            EXPECT_EQ(values, before) << "known target " << known;
        }

        TQuantityValues unticked = start;
        EXPECT_EQ(ApplyRule(rule, unticked, false), !rule.needsConstantPressure);
        if (rule.needsConstantPressure) {
            EXPECT_EQ(unticked, start);
        } else {
            EXPECT_TRUE(SameBits(unticked[rule.target], c.expected));
        }

        for (TQuantity source : rule.Sources()) {
            for (double blank : {0.0, -0.0}) {
                TQuantityValues values = start;
                values[source] = blank;
                const TQuantityValues before = values;
                EXPECT_FALSE(ApplyRule(rule, values, true));
                EXPECT_EQ(values, before) << InfoOf(source).symbol << " = " << Hex(blank) << " is unknown";
            }
        }
    }
}

TEST(RuleFiring, AllQuantitiesKnownNothingChanges)
{
    TQuantityValues values;
    const double known[QuantityCount] = {0.029,  0.029,   29,      1,     0.0224,   273.15, 101325,
                                         2.7e25, 4.8e-26, 6.02e23, 1.29,  5.65e-21, 2.4e5,  3.77e-21,
                                         600,    3404,    10,      0.003, 500,      1100};
    for (std::size_t q = 0; q < QuantityCount; ++q)
        values.values[q] = known[q];
    const TQuantityValues before = values;
    TFiringLog log;
    for (bool constantPressure : {true, false}) {
        for (const TRule& rule : Rules)
            EXPECT_FALSE(ApplyRule(rule, values, constantPressure, &log));
        for (const TRuleGroup& group : RuleBase)
            ApplyGroup(group, values, constantPressure, &log);
    }
    EXPECT_EQ(values, before);
    EXPECT_TRUE(log.firings.empty());
}

// Worked examples with round numbers; each result is the double nearest to the
// decimal written, which rule_model.py confirms for the extended evaluation.
TEST(RuleFiring, WorkedExamples)
{
    using namespace sym;
    struct TExample {
        int rule;
        std::vector<TOperand> operands;
        double expected;  // zero: the target stays unknown
    };
    const TExample examples[] = {
        {2, {{p, 200}, {dV, 3}}, 600},
        {3, {{m, 1}, {M, 1}, {dT, 10}}, 83.1},
        {4, {{dU, 500}, {Q, 200}}, -300},  // work done on the gas
        {4, {{dU, 200}, {Q, 500}}, 300},
        {4, {{dU, 250.5}, {Q, 250.5}}, 0},
        {8, {{U, 150}, {V, 1}}, 100},
        {27, {{Mr, 32}}, 0.032},
        {27, {{Mr, 29}}, 0.029},
        {29, {{m, 2}, {nu, -4}}, -0.5},
        {43, {{m, 1e300}, {M, 1e300}}, 6.02e23},         // NA · m is beyond the double range
        {48, {{p, 101325}, {m, 0.029}, {M, 0.029}}, 0},  // V unknown: (p · V) is zero
        {39, {{T, 1e-310}}, 0},                          // k · T underflows to zero
        {39, {{T, 1e-290}}, 1.38e-313},                  // a subnormal result is known
    };
    for (std::size_t i = 0; i < std::size(examples); ++i) {
        const TExample& e = examples[i];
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
    ApplyGroup(GroupById(8), values, true, &log);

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
        ApplyGroup(GroupById(c.group), values, true, &log);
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
