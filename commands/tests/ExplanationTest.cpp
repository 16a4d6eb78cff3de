#include "Explanation.h"

#include "FakeWindow.h"
#include "NumberText.h"

#include <gtest/gtest.h>

namespace {

constexpr char32_t Comma = U',';

TSolveInputs Inputs(int button, std::initializer_list<std::pair<TQuantity, double>> known,
                    bool constantPressure = false)
{
    TSolveInputs inputs{&SolveCommandOf(button), {}, constantPressure};
    for (const auto& [q, value] : known) {
        inputs.given[q] = value;
    }
    return inputs;
}

std::vector<int> RuleIds(const TExplanation& explanation)
{
    std::vector<int> ids;
    for (const TRuleFiring& firing : explanation.chain) {
        ids.push_back(firing.rule->id);
    }
    return ids;
}

}  // namespace

// m needs all four sweeps; of the rules that fire on the way only five lead to it.
TEST(Explanation, ChainOfTheFourSweepProblemKeepsOnlyWhatMassDependsOn)
{
    const TSolveInputs inputs =
        Inputs(1, {{qMolarMass, 0.03}, {qTemperature, 300}, {qDensity, 1.2}, {qDeltaT, 10}, {qDeltaV, 0.01}}, true);
    const TExplanation explanation = Explain(inputs);
    ASSERT_EQ(explanation.kind, TExplanation::TKind::Derived);
    EXPECT_EQ(RuleIds(explanation), (std::vector<int>{32, 21, 9, 2, 56}));
    std::vector<int> sweeps;
    for (const TRuleFiring& firing : explanation.chain) {
        sweeps.push_back(firing.sweep);
    }
    EXPECT_EQ(sweeps, (std::vector<int>{1, 2, 3, 4, 4}));
    std::vector<TQuantity> given;
    for (const auto& [q, value] : explanation.givenUsed) {
        given.push_back(q);
        EXPECT_EQ(value, inputs.given[q]);
    }
    EXPECT_EQ(given, (std::vector<TQuantity>{qMolarMass, qTemperature, qDensity, qDeltaT, qDeltaV}));

    // The same value as the click that showed it, bit for bit.
    TFakeWindow window;
    window.FillAll("0");
    window.edits[2] = "0,03";
    window.edits[6] = "300";
    window.edits[11] = "1,2";
    window.edits[17] = "10";
    window.edits[18] = "0,01";
    window.ticks[18] = true;
    RunSolveCommand(SolveCommandOf(1), window, Comma);
    EXPECT_EQ(window.caption, "масса равна " + FormatNumber(explanation.shownValue, Comma) + "кг");

    const std::vector<std::string> formulas = ExplanationFormulas(explanation, Comma);
    EXPECT_EQ(formulas, (std::vector<std::string>{"m0 = M / NA", "n = ρ / m0", "p = (k · n) · T", "A = p · ΔV",
                                                  "m = (A / (R · ΔT)) · M"}));
}

TEST(Explanation, LineShowsFormulaNumbersAndResult)
{
    const TExplanation explanation = Explain(Inputs(6, {{qMass, 2}, {qMolarMass, 0.029}}));
    const std::vector<std::string> lines = ExplanationLines(explanation, Comma);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ν = m / M = 2 / 0,029 = 68,9655172413793   (R24, проход 1)");
    EXPECT_EQ(lines[1], "Дано: m = 2, M = 0,029");
    EXPECT_EQ(ExplanationLines(explanation, U'.')[0], "ν = m / M = 2 / 0.029 = 68.9655172413793   (R24, проход 1)");
}

TEST(Explanation, ConstantsAndCoefficientsAreWrittenOut)
{
    const TExplanation explanation = Explain(Inputs(17, {{qAmount, 2}, {qTemperature, 300}}));
    ASSERT_EQ(explanation.chain.size(), 1u);
    EXPECT_EQ(ExplanationLines(explanation, Comma)[0],
              "U = ((1,5 · ν) · R) · T = ((1,5 · 2) · 8,31) · 300 = 7479   (R6, проход 1)");
}

TEST(Explanation, ValueTypedByTheUser)
{
    const TExplanation explanation = Explain(Inputs(4, {{qPressure, 100000}, {qConcentration, 1e25}}));
    EXPECT_EQ(explanation.kind, TExplanation::TKind::Given);
    EXPECT_TRUE(explanation.chain.empty());
    EXPECT_EQ(ExplanationLines(explanation, Comma),
              (std::vector<std::string>{"«давление» введено пользователем: p = 100000"}));
}

TEST(Explanation, UnknownResultNamesWhatItsGroupLacked)
{
    const TExplanation mass = Explain(Inputs(1, {{qMolarMass, 0.029}}));
    EXPECT_EQ(mass.kind, TExplanation::TKind::Unknown);
    EXPECT_EQ(
        ExplanationLines(mass, Comma),
        (std::vector<std::string>{"«масса» не найдено.",
                                  "Не хватает: колличество вещества (ν), объем (V), температура (T), давление (p), "
                                  "число молекул (N), плотность (ρ), работа газа (A), дельта T (ΔT)."}));

    const TExplanation work = Explain(Inputs(16, {{qPressure, 200}, {qDeltaV, 3}}));
    const std::vector<std::string> lines = ExplanationLines(work, Comma);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Не отмечено «p=coust».");

    const TExplanation heat = Explain(Inputs(18, {{qGasWork, 300}}));
    EXPECT_EQ(ExplanationLines(heat, Comma),
              (std::vector<std::string>{"«колличество теплоты» не найдено.", "Не хватает: дельта U (ΔU)."}));
}

TEST(Explanation, HeatBalanceClosesTheChain)
{
    const TExplanation explanation = Explain(Inputs(18, {{qDeltaU, 100}, {qPressure, 200}, {qDeltaV, 3}}, true));
    EXPECT_EQ(ExplanationLines(explanation, Comma),
              (std::vector<std::string>{"A = p · ΔV = 200 · 3 = 600   (R2, проход 1)",
                                        "Q = ΔU + A = 100 + 600 = 700   (после проходов)",
                                        "Дано: p = 200, ΔV = 3, ΔU = 100"}));
}

// R48 reads V without requiring it: when it fires, V is one of the values the
// answer was found from.
TEST(Explanation, ValuesAFormulaReadsBeyondItsConditionsAreGiven)
{
    const TExplanation explanation =
        Explain(Inputs(7, {{qPressure, 100000}, {qMass, 0.029}, {qMolarMass, 0.029}, {qVolume, 0.0249}}));
    ASSERT_EQ(explanation.kind, TExplanation::TKind::Derived);
    EXPECT_EQ(RuleIds(explanation), (std::vector<int>{48}));
    EXPECT_EQ(ExplanationLines(explanation, Comma).back(), "Дано: m = 0,029, M = 0,029, V = 0,0249, p = 100000");
}

TEST(Explanation, UnknownHeatNamesTheMissingWork)
{
    const TExplanation heat = Explain(Inputs(18, {{qDeltaU, 100}, {qPressure, 200}}));
    EXPECT_EQ(ExplanationLines(heat, Comma),
              (std::vector<std::string>{"«колличество теплоты» не найдено.", "Не хватает: работа газа (A)."}));
}
