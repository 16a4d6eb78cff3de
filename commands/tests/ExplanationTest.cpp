#include "Explanation.h"

#include "ArithmeticMode.h"
#include "Bits.h"
#include "FakeWindow.h"
#include "SolveCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char32_t Comma = U',';
constexpr char32_t FullStop = U'.';

using TLines = std::vector<std::string>;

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

// The case typed into the window with the comma, and its button clicked.
TShownResult Clicked(const TSolveCase& c)
{
    TFakeWindow window;
    for (std::size_t edit = 1; edit <= EditCount; ++edit) {
        window.edits[edit] = c.FieldText(static_cast<int>(edit), Comma);
    }
    for (const int box : c.ticks) {
        window.ticks.at(static_cast<std::size_t>(box)) = true;
    }
    const std::optional<TShownResult> shown = RunButtonCommand(c.button, window, Comma);
    if (!shown.has_value() || window.caption != c.sentence) {
        throw std::logic_error(std::string(c.name) + ": the click did not show " + std::string(c.sentence));
    }
    return *shown;
}

TLines Lines(const std::vector<std::string_view>& lines) { return {lines.begin(), lines.end()}; }

}  // namespace

// The worked problems every front end shows: each click's steps and their
// short form, as the shared table writes them.
TEST(Explanation, WorkedProblemsReadAsTheirStepsSay)
{
    int worked = 0;
    for (const TSolveCase& c : SolveCases()) {
        if (c.steps.empty()) {
            continue;
        }
        ++worked;
        const TExplanation explanation = Explain(Clicked(c).inputs);
        EXPECT_EQ(ExplanationLines(explanation, Comma), Lines(c.steps)) << c.name;
        EXPECT_EQ(ExplanationInShort(explanation, Comma), Lines(c.stepsInShort)) << c.name;
    }
    EXPECT_GT(worked, 0);
}

// M, T, ρ, ΔT and ΔV at constant pressure, the mass asked for: of the rules
// that fire on the way only five lead to m, and they need all four sweeps.
TEST(Explanation, FourSweepProblemReadsLikeASolution)
{
    const TShownResult shown = Clicked(SolveCaseNamed("mass found in the fourth sweep"));
    const TExplanation explanation = Explain(shown.inputs);
    ASSERT_EQ(explanation.kind, TExplanation::TKind::Derived);
    EXPECT_EQ(RuleIds(explanation), (std::vector<int>{32, 21, 9, 2, 56}));
    std::vector<int> sweeps;
    for (const TRuleFiring& firing : explanation.chain) {
        sweeps.push_back(firing.sweep);
    }
    EXPECT_EQ(sweeps, (std::vector<int>{1, 2, 3, 4, 4}));

    // The same value as the click that showed it, bit for bit.
    EXPECT_EQ(Bits::BitCast<std::uint64_t>(explanation.shownValue), Bits::BitCast<std::uint64_t>(shown.value));
}

// Every number of a line, coefficients and constants included, takes the
// window's mark; a negative one is put in parentheses.
TEST(Explanation, NumbersTakeTheDecimalMark)
{
    const TExplanation heat = Explain(Inputs(18, {{qDeltaU, 100.5}, {qPressure, -200}, {qDeltaV, 3}}, true));
    EXPECT_EQ(ExplanationLines(heat, FullStop), (TLines{
                                                    "Дано: p = -200 Па, ΔV = 3 м³, ΔU = 100.5 Дж, p = const",
                                                    "1. работа газа A = p · ΔV = (-200) · 3 = -600 Дж",
                                                    "2. количество теплоты Q = ΔU + A = 100.5 + (-600) = -499.5 Дж",
                                                    "Ответ: количество теплоты Q = -499.5 Дж",
                                                }));

    const TExplanation energy = Explain(Inputs(17, {{qAmount, 2}, {qTemperature, 300.5}}));
    EXPECT_EQ(ExplanationLines(energy, FullStop)[1],
              "1. внутренняя энергия U = ((1.5 · ν) · R) · T = ((1.5 · 2) · 8.31) · 300.5 = 7491.465 Дж");
    EXPECT_EQ(ExplanationLines(energy, Comma)[1],
              "1. внутренняя энергия U = ((1,5 · ν) · R) · T = ((1,5 · 2) · 8,31) · 300,5 = 7491,465 Дж");
    EXPECT_EQ(ExplanationLines(energy, Comma).back(), "Постоянные: R = 8,31 Дж/(моль·К)");
    // A mark of two bytes; and one that UTF-8 cannot hold, which the
    // coefficients write as the numbers do.
    EXPECT_EQ(ExplanationLines(energy, U'٫')[1],
              "1. внутренняя энергия U = ((1٫5 · ν) · R) · T = ((1٫5 · 2) · 8٫31) · 300٫5 = 7491٫465 Дж");
    EXPECT_EQ(ExplanationLines(energy, char32_t{0xD800})[1], ExplanationLines(energy, FullStop)[1]);
}

// Only the constants the chain used are listed, and "p = const" only when a
// rule of the chain needed the tick, not whenever it was ticked.
TEST(Explanation, GivenAndConstantsListOnlyWhatTheChainUsed)
{
    const TExplanation amount = Explain(Inputs(6, {{qMass, 2}, {qMolarMass, 0.029}}, true));
    EXPECT_EQ(ExplanationLines(amount, Comma),
              (TLines{
                  "Дано: m = 2 кг, M = 0,029 кг/моль",
                  "1. количество вещества ν = m / M = 2 / 0,029 = 68,9655172413793 моль",
                  "Ответ: количество вещества ν = 68,9655172413793 моль",
              }));

    // A count has no unit; the work came at constant pressure.
    const TExplanation count = Explain(Inputs(10, {{qMass, 0.029}, {qMolarMass, 0.029}}));
    EXPECT_EQ(ExplanationLines(count, Comma),
              (TLines{
                  "Дано: m = 0,029 кг, M = 0,029 кг/моль",
                  "1. число молекул N = (NA · m) / M = (6,02E23 · 0,029) / 0,029 = 6,02E23",
                  "Ответ: число молекул N = 6,02E23",
                  "Постоянные: NA = 6,02E23 моль⁻¹",
              }));
}

// R48 reads V without requiring it: when it fires, V is one of the values the
// answer was found from.
TEST(Explanation, ValuesAFormulaReadsBeyondItsConditionsAreGiven)
{
    const TExplanation explanation =
        Explain(Inputs(7, {{qPressure, 100000}, {qMass, 0.029}, {qMolarMass, 0.029}, {qVolume, 0.0249}}));
    ASSERT_EQ(explanation.kind, TExplanation::TKind::Derived);
    EXPECT_EQ(RuleIds(explanation), (std::vector<int>{48}));
    EXPECT_EQ(ExplanationLines(explanation, Comma).front(),
              "Дано: m = 0,029 кг, M = 0,029 кг/моль, V = 0,0249 м³, p = 100000 Па");
}

TEST(Explanation, ValueTypedByTheUser)
{
    const TExplanation explanation = Explain(Inputs(4, {{qPressure, 100000.5}, {qConcentration, 1e25}}));
    EXPECT_EQ(explanation.kind, TExplanation::TKind::Given);
    EXPECT_TRUE(explanation.chain.empty());
    EXPECT_EQ(ExplanationLines(explanation, Comma),
              (TLines{"Ответ: давление p = 100000,5 Па — введено вами, не вычислено."}));
    EXPECT_EQ(ExplanationInShort(explanation, Comma), (TLines{"введено: p = 100000,5 Па"}));
}

// What a value that was not found lacks: of the rules that could have set
// it, the one that lacks the fewest, and only what that one lacks.
TEST(Explanation, UnknownNamesOnlyWhatTheNearestRuleLacks)
{
    struct TCase {
        const char* name;
        TSolveInputs inputs;
        int nearest;  // rule id, 0 for the heat balance
        TLines lines;
        std::string inShort;
    };
    const TCase cases[] = {
        {"work with p and ΔV, unticked: only the tick",
         Inputs(16, {{qPressure, 200}, {qDeltaV, 3}}),
         2,
         {"Ответ: работа газа A — не найдено (0 в ответе значит «не найдено»).",
          "Не хватает: отметка «p=coust» — для формулы A = p · ΔV."},
         "не найдено — не хватает: отметка «p=coust»"},
        {"work with m, M and ΔT, unticked: the tick too, m and M are there",
         Inputs(16, {{qMass, 2}, {qMolarMass, 0.029}, {qDeltaT, 10}}),
         3,
         {"Ответ: работа газа A — не найдено (0 в ответе значит «не найдено»).",
          "Не хватает: отметка «p=coust» — для формулы A = ((m / M) · R) · ΔT."},
         "не найдено — не хватает: отметка «p=coust»"},
        {"count with the mass alone: the molar mass",
         Inputs(10, {{qMass, 0.029}}),
         43,
         {"Ответ: число молекул N — не найдено (0 в ответе значит «не найдено»).",
          "Не хватает: молярная масса M — для формулы N = (NA · m) / M."},
         "не найдено — не хватает: молярная масса M"},
        {"count with nothing: a tie of two, the first in group order",
         Inputs(10, {}),
         42,
         {"Ответ: число молекул N — не найдено (0 в ответе значит «не найдено»).",
          "Не хватает: внутренняя энергия U, средняя кинетическая энергия молекулы E — для формулы N = U / E."},
         "не найдено — не хватает: внутренняя энергия U, средняя кинетическая энергия молекулы E"},
        {"heat with ΔU and p, unticked: the work",
         Inputs(18, {{qDeltaU, 100}, {qPressure, 200}}),
         0,
         {"Ответ: количество теплоты Q — не найдено (0 в ответе значит «не найдено»).",
          "Не хватает: работа газа A — для формулы Q = ΔU + A."},
         "не найдено — не хватает: работа газа A"},
        {"heat with the work alone: ΔU",
         Inputs(18, {{qGasWork, 300}}),
         0,
         {"Ответ: количество теплоты Q — не найдено (0 в ответе значит «не найдено»).",
          "Не хватает: изменение внутренней энергии ΔU — для формулы Q = ΔU + A."},
         "не найдено — не хватает: изменение внутренней энергии ΔU"},
        {"temperature without V: R48 lacks nothing it requires, and gives 0",
         Inputs(7, {{qPressure, 100000}, {qMass, 0.029}, {qMolarMass, 0.029}}),
         48,
         {"Ответ: температура T — не найдено (0 в ответе значит «не найдено»).",
          "Формула T = (p · V) / ((m / M) · R) дала 0: в ней объём V = 0."},
         "не найдено — формула T = (p · V) / ((m / M) · R) дала 0"},
        {"a result too small for a double",
         Inputs(9, {{qMolarMass, 1e-300}}),
         32,
         {"Ответ: масса одной молекулы m0 — не найдено (0 в ответе значит «не найдено»).",
          "Формула m0 = M / NA дала 0: число получилось слишком маленьким."},
         "не найдено — формула m0 = M / NA дала 0"},
    };
    for (const TCase& c : cases) {
        const TExplanation explanation = Explain(c.inputs);
        ASSERT_EQ(explanation.kind, TExplanation::TKind::Unknown) << c.name;
        ASSERT_NE(explanation.nearest, nullptr) << c.name;
        EXPECT_EQ(explanation.nearest->id, c.nearest) << c.name;
        EXPECT_EQ(ExplanationLines(explanation, Comma), c.lines) << c.name;
        EXPECT_EQ(ExplanationInShort(explanation, Comma), TLines{c.inShort}) << c.name;
    }
}

// Sources that became known only after the shown group's last run: the rule
// could have fired, had there been another sweep.
TEST(Explanation, UnknownWhoseNearestRuleCameTooLate)
{
    const TSolveInputs inputs = Inputs(3, {{qMass, 0.029}});
    TQuantityValues after = inputs.given;
    after[qParticleMass] = 4.8e-26;
    const TExplanation explanation = ExplainRecord(inputs, TSweepRecord{}, after);
    ASSERT_EQ(explanation.kind, TExplanation::TKind::Unknown);
    EXPECT_EQ(explanation.nearest->id, 30);
    EXPECT_EQ(ExplanationLines(explanation, Comma).back(),
              "Для формулы M = NA · m0 всего хватает, но нужные величины нашлись слишком поздно: программа "
              "проходит по формулам только четыре раза.");
    EXPECT_EQ(ExplanationInShort(explanation, Comma), TLines{"не найдено"});
}

TEST(Explanation, HeatBalanceClosesTheChain)
{
    const TExplanation explanation = Explain(Inputs(18, {{qDeltaU, 100}, {qPressure, 200}, {qDeltaV, 3}}, true));
    EXPECT_EQ(ExplanationLines(explanation, Comma), (TLines{
                                                        "Дано: p = 200 Па, ΔV = 3 м³, ΔU = 100 Дж, p = const",
                                                        "1. работа газа A = p · ΔV = 200 · 3 = 600 Дж",
                                                        "2. количество теплоты Q = ΔU + A = 100 + 600 = 700 Дж",
                                                        "Ответ: количество теплоты Q = 700 Дж",
                                                    }));
}

TEST(Explanation, StepsComeToTheShownDigitsWhateverModeWasSetSinceTheClick)
{
    const TShownResult shown = Clicked(SolveCaseNamed("a result that needs the full 64-bit significand"));
    DisturbArithmeticMode();
    const TExplanation explanation = Explain(shown.inputs);
    ASSERT_FALSE(explanation.chain.empty());
    EXPECT_EQ(Bits::BitCast<std::uint64_t>(explanation.chain.back().result), Bits::BitCast<std::uint64_t>(shown.value));
    EXPECT_TRUE(InDefaultArithmeticMode());
}
