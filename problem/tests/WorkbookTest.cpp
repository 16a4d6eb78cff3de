// A text of several problems worked at once: the answer key.
#include "Workbook.h"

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
