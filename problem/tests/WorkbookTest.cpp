// A text of several problems worked at once: the answer key.
#include "Workbook.h"

#include "WindowWords.h"

#include <gtest/gtest.h>

namespace {

// Solved, not found, not read, and overflowed.
constexpr const char* Problems = "E = 6,9·10^-21 Дж\nНайти: T\n\n"
                                 "p = 200 Па\nΔV = 3 м³\nНайти: A\n"
                                 "---\n"
                                 "m = 5 кг\np = 5 <кг>\nНайти: T\n\n"
                                 "ΔU = 1,7·10^308 Дж; A = 1,7·10^308 Дж; Найти: Q";

}  // namespace

TEST(AnswerKey, ALinePerProblem)
{
    const std::vector<TWorkedProblem> problems = WorkProblems(Problems);
    EXPECT_EQ(AnswerKeyText(problems, U',', TKeyDigits::Rounded),
              "1. T ≈ 333 К\n"
              "2. нельзя найти: не хватает: условие p = const — для формулы A = p · ΔV\n"
              "3. строка 9: «<кг>» — не единица давления; можно Па, атм, мм рт. ст. или бар\n"
              "4. Floating point overflow.\n");
    const std::string exact = AnswerKeyText(problems, U'.', TKeyDigits::WithExact);
    EXPECT_TRUE(exact.starts_with("1. T ≈ 333 К (точнее: 333.333333333333 К)\n2. нельзя найти: ")) << exact;
    EXPECT_EQ(AnswerKeyHtml({problems[0], problems[2]}, U',', TKeyDigits::Rounded),
              "<ol class=\"answers\">\n"
              "<li>T ≈ 333 К</li>\n"
              "<li>строка 9: «&lt;кг&gt;» — не единица давления; можно Па, атм, мм рт. ст. или бар</li>\n"
              "</ol>\n");
}

// «В окно» takes one problem the window can hold and answers as the
// solution does; of any other it says why not.
TEST(ProblemForWindow, OnlyWhatTheWindowShowsTheSame)
{
    const struct {
        const char* text;
        std::string why;  // empty: it goes in
    } cases[] = {
        {"", std::string(NothingToPutHint)},
        {"T = 300 К; Найти: E\n\nE = 1 Дж; Найти: T", OneProblemHint(2)},
        {"m = 5 кг\nm = 6 кг\nНайти: V", std::string(ErrorsToMendHint)},
        {"процесс: изохорный\np1 = 150 кПа\nt1 = 27 °C\nt2 = -23 °C\nНайти: p2", WithoutFieldHint({qTemperature2})},
        // The window's U is the monatomic gas's.
        {"газ: азот\nν = 1 моль\nT = 300 К\nНайти: U", std::string(SchoolFormulasHint)},
        // The window finds nothing where the school formulas find A = 0.
        {"ΔU = 500 Дж\nQ = 500 Дж\nНайти: A", std::string(SchoolFormulasHint)},
        // The school formulas' chain, to the window's digits.
        {"M = 29 г/моль\nV = 60 м³\nt = 17 °C\np = 100 кПа\nНайти: m", ""},
        // Neither finds it: the window says so too.
        {"p = 2·10^5 Па\nΔV = 10 л\nНайти: A", ""},
        // ΔU has no button: its values go in, and nothing is clicked.
        {"Q = 300 Дж\nA = 200 Дж\nНайти: ΔU", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TWorkedProblem> problems = WorkProblems(c.text);
        const TForWindow forWindow = ProblemForWindow(problems);
        EXPECT_EQ(forWindow.why, c.why);
        EXPECT_EQ(forWindow.problem != nullptr, c.why.empty());
    }
}
