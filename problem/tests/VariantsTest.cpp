// Variants for a class: the generator and its uniform draw, templates read
// with their errors, the values exact and on their ranges' steps, and the
// sheet the same on every machine for one seed.
#include "Variants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TTemplate Read(std::string_view text)
{
    auto read = ReadTemplate(text);
    if (const auto* errors = std::get_if<std::vector<TProblemError>>(&read)) {
        std::string shown;
        for (const TProblemError& error : *errors) {
            shown += "\n  " + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message;
        }
        ADD_FAILURE() << "errors in «" << text << "»:" << shown;
        return {};
    }
    return std::get<TTemplate>(std::move(read));
}

std::vector<std::string> AlternativesOf(const TChoice& choice)
{
    std::vector<std::string> all;
    for (std::uint64_t i = 0; i < choice.Count(); ++i) {
        all.push_back(choice.Alternative(i));
    }
    return all;
}

// A published problem: Рымкевич, «Физика. Задачник. 10–11 кл.», «Определите
// температуру кислорода массой 64 г, находящегося в сосуде объёмом 1 л при
// давлении 5·10⁶ Па», its values made ranges and lists.
constexpr const char* Oxygen = "# Контрольная работа\n"
                               "\n"
                               "газ: {кислород, азот}\n"
                               "m = 40…80 г, шаг 8\n"
                               "V = 0,5…1,5 л; p = {4,5, 5, 5,5} МПа\n"
                               "Найти: {T, n}";

}  // namespace

// The published outputs of SplitMix64 from the seed 0, and a bound whose
// incomplete run is a quarter of all draws: the third draw falls in it.
TEST(Random, SplitMix64AndAnUnbiasedDraw)
{
    TRandom random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFU);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4U);
    const std::uint64_t bound = 0xC000000000000000U;              // 2^64 mod bound = 2^62
    EXPECT_EQ(random.Below(bound), 0xF88BB8A8724C81ECU % bound);  // 0x06C45D188009454F drawn again
    EXPECT_EQ(TRandom(0).Below(1), 0U);
}

TEST(ReadTemplate, ListsAndRangesCutTheText)
{
    const TTemplate problem = Read(Oxygen);
    // The sheet's heading is no part of the problem.
    EXPECT_EQ(problem.pieces,
              (std::vector<std::string>{"газ: ", "\nm = ", " г\nV = ", " л; p = ", " МПа\nНайти: ", ""}));
    ASSERT_EQ(problem.choices.size(), 5u);
    EXPECT_EQ(AlternativesOf(problem.choices[0]), (std::vector<std::string>{"кислород", "азот"}));
    EXPECT_EQ(AlternativesOf(problem.choices[1]), (std::vector<std::string>{"40", "48", "56", "64", "72", "80"}));
    EXPECT_EQ(AlternativesOf(problem.choices[2]).size(), 11u);
    EXPECT_EQ(AlternativesOf(problem.choices[3]), (std::vector<std::string>{"4,5", "5", "5,5"}));
    EXPECT_EQ(AlternativesOf(problem.choices[4]), (std::vector<std::string>{"T", "n"}));
    EXPECT_EQ(problem.Text({1, 3, 10, 0, 1}), "газ: азот\nm = 64 г\nV = 1,5 л; p = 4,5 МПа\nНайти: n");
}

// Every value is the exact decimal, written as the template writes its
// numbers: never 0,30000000000000004.
TEST(ReadTemplate, RangesStepExactly)
{
    const struct {
        const char* value;
        std::vector<std::string> alternatives;
    } cases[] = {
        {"0,1…0,3 г", {"0,1", "0,2", "0,3"}},
        {"0.1...0.3 г", {"0.1", "0.2", "0.3"}},
        {"1…1,2 г", {"1", "1,1", "1,2"}},
        {"0,10…0,13 г", {"0,1", "0,11", "0,12", "0,13"}},
        {"-20 … 10 г, шаг 15", {"-20", "-5", "10"}},
        {"100…101 г, шаг 0,5 г", {"100", "100,5", "101"}},
        {"1…2 г,Шаг 0.25", {"1", "1.25", "1.5", "1.75", "2"}},
        {"7…7 г", {"7"}},
        {"999999999999999999…1000000000000000000 г", {"999999999999999999", "1000000000000000000"}},
    };
    for (const auto& c : cases) {
        const TTemplate problem = Read(std::string("m = ") + c.value + "\nНайти: ν");
        ASSERT_EQ(problem.choices.size(), 1u) << c.value;
        EXPECT_EQ(AlternativesOf(problem.choices[0]), c.alternatives) << c.value;
        // The step is no part of the text.
        EXPECT_EQ(problem.Text({0}), "m = " + c.alternatives[0] + " г\nНайти: ν") << c.value;
    }
}

TEST(ReadTemplate, ErrorsAtTheirLineAndColumn)
{
    const struct {
        const char* text;
        int line;
        int column;
        const char* message;
    } cases[] = {
        {"m = 50…10 г\nНайти: ν", 1, 5, "начало диапазона больше конца"},
        {"m = 10…50 г, шаг 15\nНайти: ν", 1, 5, "шаг 15 не укладывается в диапазон целое число раз"},
        {"m = 0,1…0,35 г, шаг 0,1\nНайти: ν", 1, 5, "шаг 0,1 не укладывается в диапазон целое число раз"},
        {"m = 10…50 г, шаг 0\nНайти: ν", 1, 18, "шаг должен быть больше нуля"},
        {"m = 10…50 г, шаг -5\nНайти: ν", 1, 18, "шаг должен быть больше нуля"},
        {"m = 10…50 г, шаг\nНайти: ν", 1, 17, "после «шаг» нужно число"},
        {"m = 10…50 г, шаг 5 кг\nНайти: ν", 1, 20, "после шага ничего не нужно, кроме единицы диапазона"},
        {"m = 10… г\nНайти: ν", 1, 7, "после «…» нужно число, конец диапазона"},
        {"газ: азот\nm = 2·10^5…3·10^5 г", 2, 11, "диапазон пишется после «=»: «m = 10…50 г»"},
        {"T = {300, 350 К", 1, 5, "«{» без «}»"},
        {"T = 300} К", 1, 8, "«}» без «{»"},
        {"газ: {азот, , гелий}", 1, 13, "пустое место в списке"},
        {"m = {10…20} г", 1, 8, "в списке — только значения через запятую: «{азот, кислород}», «{300, 350} К»"},
        {"m = 1…99999999999999999999 г", 1, 5, "в диапазоне слишком много значений"},
        {"# только заголовок\n\n", 1, 1, "в шаблоне нет задачи"},
        {"m = 1 г\nНайти: ν\n\nV = 1 л\nНайти: ν", 4, 1, "в шаблоне одна задача, а здесь начата вторая"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = ReadTemplate(c.text);
        ASSERT_TRUE(std::holds_alternative<std::vector<TProblemError>>(read));
        const auto& errors = std::get<std::vector<TProblemError>>(read);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line, c.line);
        EXPECT_EQ(errors[0].column, c.column);
        EXPECT_EQ(errors[0].message, c.message);
    }
    // Every part's error, each at its file line.
    auto read = ReadTemplate("\n\nm = 5…1 г; V = {1, 2 л\nT = 1…2 К, шаг 3");
    ASSERT_TRUE(std::holds_alternative<std::vector<TProblemError>>(read));
    const auto& errors = std::get<std::vector<TProblemError>>(read);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[1].line, 3);
    EXPECT_EQ(errors[1].column, 16);
    EXPECT_EQ(errors[2].line, 4);
}

// Each variant's values come from the template, ranges on their steps, and
// no two variants are alike while the template has more to give.
TEST(MakeVariants, ValuesFromTheTemplateNoTwoAlike)
{
    const TTemplate problem = Read(Oxygen);
    const std::vector<TVariant> variants = MakeVariants(problem, 40, 7);
    ASSERT_EQ(variants.size(), 40u);
    std::set<std::string> texts;
    for (const TVariant& variant : variants) {
        ASSERT_TRUE(variant.worked.problem.has_value()) << variant.text;
        const TProblem& read = *variant.worked.problem;
        const auto value = [&read](TQuantity q) { return read.Given(q)->number; };
        // 40, 48, …, 80 and 0,5, 0,6, …, 1,5 counted by adding exact steps.
        bool onStep = false;
        for (TDecimal m = TDecimal::FromText("40"); !(TDecimal::FromText("80") + -m).Negative();
             m = m + TDecimal::FromText("8")) {
            onStep = onStep || m == value(qMass);
        }
        EXPECT_TRUE(onStep) << variant.text;
        onStep = false;
        for (TDecimal v = TDecimal::FromText("0.5"); !(TDecimal::FromText("1.5") + -v).Negative();
             v = v + TDecimal::FromText("0.1")) {
            onStep = onStep || v == value(qVolume);
        }
        EXPECT_TRUE(onStep) << variant.text;
        EXPECT_TRUE(variant.worked.Solved()) << variant.text;
        texts.insert(variant.text);
    }
    EXPECT_EQ(texts.size(), variants.size());

    // Four texts in all: each comes once in every round of four.
    const std::vector<TVariant> few = MakeVariants(Read("газ: {азот, гелий}\nm = 1 г\nНайти: {ν, N}"), 8, 7);
    for (std::size_t round = 0; round < 2; ++round) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < 4; ++i) {
            seen.insert(few[4 * round + i].text);
        }
        EXPECT_EQ(seen.size(), 4u);
    }
}

// The sheet of a seed, pinned: every machine, standard library and
// processor the tests run on must draw the same.
TEST(MakeVariants, TheSameSheetFromTheSameSeedEverywhere)
{
    const TTemplate problem = Read("газ: {кислород, азот}\nm = 10…50 г, шаг 5\nНайти: {ν, N}");
    const std::string sheet = VariantsText(MakeVariants(problem, 4, 20261215), 20261215, U',');
    EXPECT_EQ(sheet, "Вариант 1\nгаз: азот\nm = 35 г\nНайти: ν\n\n"
                     "Вариант 2\nгаз: азот\nm = 25 г\nНайти: ν\n\n"
                     "Вариант 3\nгаз: азот\nm = 30 г\nНайти: N\n\n"
                     "Вариант 4\nгаз: кислород\nm = 45 г\nНайти: ν\n\n"
                     "\fОтветы (зерно 20261215)\n"
                     "1. ν = 1,25 моль\n"
                     "2. ν ≈ 0,893 моль (точнее: 0,892857142857143 моль)\n"
                     "3. N = 6,45·10²³\n"
                     "4. ν ≈ 1,41 моль (точнее: 1,40625 моль)\n");
    EXPECT_NE(VariantsText(MakeVariants(problem, 4, 20261216), 20261216, U','), sheet);
}

// A variant that cannot be read or found is still on the sheet, with the
// reason in the key.
TEST(MakeVariants, AVariantNotSolvedKeepsItsPlace)
{
    const std::vector<TVariant> variants = MakeVariants(Read("газ: {кислород, ксенон}\nm = 16 г\nНайти: ν"), 2, 3);
    ASSERT_EQ(variants.size(), 2u);
    const std::size_t xenon = variants[0].worked.Solved() ? 1 : 0;
    EXPECT_FALSE(variants[xenon].worked.Read());
    EXPECT_TRUE(variants[1 - xenon].worked.Solved());
    const std::string sheet = VariantsText(variants, 3, U',');
    EXPECT_NE(sheet.find("Вариант " + std::to_string(xenon + 1) + "\nгаз: ксенон\n"), std::string::npos);
    EXPECT_NE(sheet.find(std::to_string(xenon + 1) + ". строка 1: «ксенон» — неизвестный газ"), std::string::npos);
}

TEST(VariantsHtml, EachVariantKeptTogetherTheKeyOnItsOwnPage)
{
    const std::vector<TVariant> variants = MakeVariants(Read("m = {1, 2} г\nv = 1 < 2 & 3\nНайти: ν"), 2, 1);
    const std::string html = VariantsHtml(variants, 1, U',');
    EXPECT_EQ(html.find("<article class=\"problem variant\"><h2>Вариант 1</h2><p>m = "), html.find("<article"));
    EXPECT_NE(html.find("<h2>Вариант 2</h2>"), std::string::npos);
    EXPECT_NE(html.find("<p>v = 1 &lt; 2 &amp; 3</p>"), std::string::npos);
    EXPECT_NE(html.find("<section class=\"key\"><h2>Ответы (зерно 1)</h2>"), std::string::npos);
    EXPECT_NE(html.find("section.key{break-before:page"), std::string::npos);
}
