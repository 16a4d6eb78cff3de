// The shared solve problems, each written as a problem text in school
// units, solved by the command of the wanted quantity: the same number as
// the window's sentence, unless the window's chain takes a gas no one named
// for monatomic, or the window finds nothing: the school formulas' then.
#include "Solve.h"

#include "Explanation.h"
#include "NumberText.h"
#include "SolveCases.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The unit a field's SI value is written in, by the SI unit of its kind.
constexpr std::pair<const char*, const char*> SchoolUnits[] = {
    {"кг", "г"},   {"кг/моль", "г/моль"}, {"моль", "ммоль"},  {"м³", "л"},   {"К", "°C"},
    {"Па", "кПа"}, {"м⁻³", "см⁻³"},       {"кг/м³", "г/см³"}, {"Дж", "кДж"}, {"м²/с²", "м²/с²"},
};

// "m = 64 г": the SI value divided exactly by the unit's factor (a power of
// ten), a Celsius temperature less 273, so that the reader's exact
// conversion gives the same SI value back.
std::string GivenLine(TQuantity q, const TDecimal& si)
{
    const TQuantityInfo& info = InfoOf(q);
    std::string line = std::string(info.symbol) + " = ";
    if (*info.unit == '\0') {
        return line + DecimalText(si, U',');
    }
    const auto row = std::find_if(std::begin(SchoolUnits), std::end(SchoolUnits),
                                  [&info](const auto& units) { return std::string_view(units.first) == info.unit; });
    const TUnitUse unit = *FindUnit(row->second);
    const TDecimal factor = FactorOf(unit);
    EXPECT_EQ(factor.Digits(), "1") << row->second;
    const TDecimal measured = IsChange(q) ? si : si + -OffsetOf(unit);
    return line + DecimalText(measured * TDecimal(false, "1", -factor.Exponent()), U',') + " " + row->second;
}

// The field's text as an exact decimal: "2,5E25" is 2.5e25.
TDecimal DecimalOf(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    std::replace(text.begin(), text.end(), 'E', 'e');
    return TDecimal::FromText(text);
}

TQuantity QuantityInField(int edit)
{
    return std::find_if(MarkerPairs.begin(), MarkerPairs.end(),
                        [edit](const TMarkerPair& pair) { return pair.edit == edit; })
        ->quantity;
}

const TSolveCommand* FirstCommandShowing(TQuantity q)
{
    const auto first = std::find_if(SolveCommands.begin(), SolveCommands.end(),
                                    [q](const TSolveCommand& command) { return command.shownQuantity == q; });
    return first == SolveCommands.end() ? nullptr : &*first;
}

}  // namespace

TEST(SolveProblem, SharedSolveCasesWrittenAsText)
{
    int compared = 0;
    int bySchool = 0;
    for (const TSolveCase& c : SolveCases()) {
        // An error box's case types what no problem text can hold.
        if (c.IsError()) {
            continue;
        }
        const TSolveCommand& command = SolveCommandOf(c.button);
        const TQuantity wanted = command.shownQuantity;
        // The other command of a quantity shows it too, but a problem
        // asking for it is solved by the first.
        if (FirstCommandShowing(wanted) != &command) {
            continue;
        }
        std::string text;
        bool expressible = true;
        for (const auto& [edit, typed] : c.fields) {
            const TQuantity q = QuantityInField(edit);
            const TDecimal si = DecimalOf(std::string(typed));
            // The window shows a typed value as it is, and takes a 0 for
            // unknown; a problem neither asks for what it gives nor gives
            // what it does not know.
            expressible = expressible && q != wanted && !si.IsZero();
            text += GivenLine(q, si) + "\n";
        }
        if (!expressible) {
            continue;
        }
        for (const int box : c.ticks) {
            if (box == PressureConstantBox || box == MassConstantBox) {
                text += std::string(InfoOf(box == PressureConstantBox ? qPressure : qMass).symbol) + " = const\n";
            }
        }
        text += "Найти: " + std::string(InfoOf(wanted).symbol);
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(text);

        auto read = ReadProblem(text);
        ASSERT_TRUE(std::holds_alternative<TProblem>(read)) << std::get<std::vector<TProblemError>>(read)[0].message;
        const TProblemSolution solution = SolveProblem(std::get<TProblem>(read));
        const std::string_view sentence = c.sentence;
        const std::string_view number = sentence.substr(
            std::strlen(command.prefix), sentence.size() - std::strlen(command.prefix) - std::strlen(command.suffix));
        if (solution.bySchoolFormulas) {
            if (number != "0") {
                const TExplanation window =
                    Explain({&command, WindowValues(std::get<TProblem>(read)),
                             std::find(c.ticks.begin(), c.ticks.end(), PressureConstantBox) != c.ticks.end()});
                EXPECT_TRUE(std::any_of(window.chain.begin(), window.chain.end(), [](const TRuleFiring& firing) {
                    return firing.rule->scope.monatomicOnly;
                })) << "the window's chain served";
            }
            ++bySchool;
            continue;
        }
        EXPECT_EQ(solution.found, number != "0");
        EXPECT_EQ(FormatNumber(solution.value, U','), number);
        ++compared;
    }
    EXPECT_GT(compared, bySchool);
}
