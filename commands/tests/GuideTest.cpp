#include "Guide.h"

#include "NumberText.h"
#include "Quantities.h"
#include "SolveCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

std::string UserGuide()
{
    std::ifstream file(FIZIKA_USER_GUIDE);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines of every fenced block of the guide that shows a solution as
// "Как найдено" writes it: the plain blocks that begin with "Дано:". A
// problem's solution in school form is a block marked «решение», which the
// problem tests check.
std::vector<std::vector<std::string>> WorkedSolutions(const std::string& guide)
{
    std::vector<std::vector<std::string>> solutions;
    std::istringstream lines(guide);
    std::vector<std::string> block;
    bool inBlock = false;
    bool plain = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("```")) {
            if (inBlock && plain && !block.empty() && block.front().starts_with("Дано:")) {
                solutions.push_back(block);
            }
            inBlock = !inBlock;
            plain = line == "```";
            block.clear();
        } else if (inBlock) {
            block.push_back(line);
        }
    }
    return solutions;
}

}  // namespace

TEST(Guide, NumbersAndTheMarkFollowTheWindow)
{
    const std::string comma = GuideHtml(U',');
    EXPECT_TRUE(Contains(comma, "сейчас это запятая: <b>0,029</b>"));
    EXPECT_TRUE(Contains(comma, "6,02E23 — это 6,02·10²³"));
    EXPECT_TRUE(Contains(comma, "R = 8,31 Дж/(моль·К)"));

    const std::string fullStop = GuideHtml(U'.');
    EXPECT_TRUE(Contains(fullStop, "сейчас это точка: <b>0.029</b>"));
    EXPECT_TRUE(Contains(fullStop, "k = 1.38E-23 Дж/К"));
    EXPECT_FALSE(Contains(fullStop, "8,31"));

    // Any other mark is shown as it is, and cannot break the markup.
    const std::string other = GuideHtml(U'<');
    EXPECT_TRUE(Contains(other, "сейчас это «&lt;»: <b>0&lt;029</b>"));
    EXPECT_TRUE(Contains(GuideHtml(U'٫'), "сейчас это «٫»: <b>0٫029</b>"));
}

// The help is a summary of the user guide: the keys, the ticks, the meaning
// of 0, the problem typed as in a notebook and every constant say the same in
// both.
TEST(Guide, SaysWhatTheUserGuideSays)
{
    const std::string guide = UserGuide();
    ASSERT_FALSE(guide.empty()) << FIZIKA_USER_GUIDE;
    const std::string help = GuideHtml(U',');
    for (const TConstantInfo& info : ConstantTable) {
        const std::string value = FormatNumber(RoundToDouble(info.value), U',') + " " + info.unit;
        EXPECT_TRUE(Contains(help, std::string(info.name) + " " + info.symbol + " = " + value)) << info.symbol;
        EXPECT_TRUE(Contains(guide, std::string(info.name) + " " + info.symbol + " | " + value)) << info.symbol;
    }
    const char* const oneLineProblem = "газ: кислород; m = 16 г; p = 1 МПа; V = 1,6 л; Найти: T";
    for (const char* phrase :
         {"0 в ответе значит «не найдено»", "m=coust</b> ни на что не влияет", "<b>Ctrl+Shift+C</b>", "<b>F1</b>",
          "<b>первый шаг</b>", "«Справкой»", "<b>Ctrl+N</b>", "«Задача по условию…»", oneLineProblem}) {
        EXPECT_TRUE(Contains(help, phrase)) << phrase;
    }
    for (const char* phrase :
         {"0 в ответе значит «не найдено»", "**m=coust** ни на что не влияет", "**Ctrl+Shift+C**", "**F1**",
          "**первый шаг**", "**Справка**", "**Ctrl+N**", "**Задача по условию…**", oneLineProblem}) {
        EXPECT_TRUE(Contains(guide, phrase)) << phrase;
    }
}

// The guide's worked solutions are shared problems' steps, line for line: a
// digit changed on either side, or a step left out, shows here.
TEST(Guide, WorkedSolutionsAreTheSharedProblemsSteps)
{
    const std::vector<std::vector<std::string>> solutions = WorkedSolutions(UserGuide());
    ASSERT_FALSE(solutions.empty()) << FIZIKA_USER_GUIDE;
    for (const std::vector<std::string>& solution : solutions) {
        const bool shared = std::any_of(SolveCases().begin(), SolveCases().end(), [&solution](const TSolveCase& c) {
            return std::equal(c.steps.begin(), c.steps.end(), solution.begin(), solution.end());
        });
        EXPECT_TRUE(shared) << "no shared problem has the steps beginning " << solution.front();
    }
}
