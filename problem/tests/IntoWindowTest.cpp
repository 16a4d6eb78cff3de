// «В окно»: a problem put into a stand-in for the window, whose own click
// must then show the solution's number.
#include "IntoWindow.h"

#include "Bits.h"
#include "FakeWindow.h"
#include "NumberText.h"
#include "Solve.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint64_t BitsOf(double d) { return Bits::BitCast<std::uint64_t>(d); }

TProblem Read(std::string_view text) { return std::get<TProblem>(ReadProblem(text)); }

}  // namespace

// Every field written over what it held, the boxes as the problem holds p
// and m, and the click's sentence the solution's digits.
TEST(PutIntoWindow, EveryFieldTheTicksAndTheSentence)
{
    const struct {
        const char* source;
        const char* text;
    } cases[] = {
        // The gas gives M, which has a field of its own.
        {"ivandriver.blogspot.com/2020/12/286-114-35-0028.html",
         "газ: азот\nV = 28,6 л\nm = 1,14 кг\np = 3,5 МПа\nНайти: T"},
        // The window shows v², of which the speed is the root.
        {"mykms.narod.ru/fizika/9/26-30.htm, задача 9.28", "V = 4 л\nm = 0,6 г\np = 200 кПа\nНайти: v"},
        {"Рымкевич, работа воздуха", "газ: воздух\nm = 200 г\nΔT = 20 К\np = const\nНайти: A"},
        {"a problem held at constant mass", "m = const\nt = 27 °C\nНайти: E"},
    };
    for (const char32_t mark : {U',', U'.'}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.source);
            const TProblem problem = Read(c.text);
            const TProblemSolution solution = SolveProblem(problem);
            ASSERT_TRUE(solution.found);
            TFakeWindow window;
            window.FillAll("abc");
            window.ticks.fill(true);

            const std::optional<TShownResult> shown = PutIntoWindow(problem, window, mark);

            for (const TMarkerPair& pair : MarkerPairs) {
                const std::string& text = window.edits.at(static_cast<std::size_t>(pair.edit));
                const TGivenValue* given = problem.Given(pair.quantity);
                if (given != nullptr) {
                    EXPECT_EQ(BitsOf(ParseNumber(text, mark)), BitsOf(given->value)) << text;
                } else if (pair.quantity == qMolarMass && problem.gas != nullptr) {
                    EXPECT_EQ(BitsOf(ParseNumber(text, mark)),
                              BitsOf(TDecimal::FromText(problem.gas->molarMass).ToDouble()));
                } else {
                    EXPECT_EQ(text, "0") << InfoOf(pair.quantity).symbol;
                }
            }
            EXPECT_EQ(window.ticks[PressureConstantBox], problem.IsConstant(qPressure));
            EXPECT_EQ(window.ticks[MassConstantBox], problem.IsConstant(qMass));
            ASSERT_TRUE(shown.has_value());
            const double inSentence = problem.wanted.squared ? solution.steps.back().result : solution.value;
            EXPECT_EQ(BitsOf(shown->value), BitsOf(inSentence));
            const TSolveCommand& command = *solution.command;
            EXPECT_EQ(window.caption, command.prefix + FormatNumber(inSentence, mark) + command.suffix);
        }
    }
}
