// The solution in school form: published problems from the start of their
// solutions to their answers, each kind of line, and the HTML escaping what
// was typed.
#include "SchoolForm.h"

#include "Workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TSchoolForm FormOf(std::string_view text)
{
    auto read = ReadProblem(text);
    if (!std::holds_alternative<TProblem>(read)) {
        ADD_FAILURE() << "«" << text << "» not read: " << std::get<std::vector<TProblemError>>(read)[0].message;
        return {};
    }
    const TProblem& problem = std::get<TProblem>(read);
    return WriteSchoolForm(problem, SolveProblem(problem), U',');
}

}  // namespace

// Problems of one state and of the first law as school sites publish them,
// each with its source and published answer: the text up to «Найти:» and
// the answer line.
TEST(SchoolForm, PublishedProblems)
{
    const struct {
        const char* text;
        const char* start;
        const char* answer;
    } cases[] = {
        // Рымкевич, № 624, solved at https://podpartoy.ru/fizika/zadacha-10-11rim624.html; published 9·10⁶ Дж = 9 МДж
        {"газ: гелий\nV = 60 м³\np = 100 кПа\nНайти: U",
         "Дано:\nгаз: гелий\nV = 60 м³\np = 100 кПа\nСИ:\np = 100 кПа = 1·10⁵ Па\nНайти: U\n",
         "Ответ: U = 9,00·10⁶ Дж"},
        // https://www.euroki.org/koza/…; published «примерно 37402,5 Дж» with T = 300,15 К
        {"газ: одноатомный\nν = 10 моль\nt = 27 °C\nНайти: U",
         "Дано:\nгаз: одноатомный\nν = 10 моль\nt = 27 °C\nСИ:\nT = t + 273 = 27 + 273 = 300 К\nПостоянные:\n"
         "R = 8,31 Дж/(моль·К)\nНайти: U\n",
         "Ответ: U ≈ 37400 Дж (точнее: 37395 Дж)"},
        // https://ivandriver.blogspot.com/2020/12/286-114-35-0028.html; published T ≈ 296 K
        {"газ: азот\n# M = 0,028 кг/моль дано в условии; программа знает её по названию газа\nV = 28,6 л\n"
         "m = 1,14 кг\np = 3,5 МПа\nНайти: T",
         "Дано:\nгаз: азот\nV = 28,6 л\nm = 1,14 кг\np = 3,5 МПа\nСИ:\nV = 28,6 л = 0,0286 м³\n"
         "p = 3,5 МПа = 3,5·10⁶ Па\nПостоянные:\nM = 0,028 кг/моль (азот)\nR = 8,31 Дж/(моль·К)\nНайти: T\n",
         "Ответ: T ≈ 296 К (точнее: 295,859986910718 К)"},
        // https://www.univerkov.ru/378836/…; published T ≈ 279,8 К
        {"газ: азот\nm = 2 г\nV = 830 см³\np = 0,2 МПа\nНайти: T",
         "Дано:\nгаз: азот\nm = 2 г\nV = 830 см³\np = 0,2 МПа\nСИ:\nm = 2 г = 0,002 кг\n"
         "V = 830 см³ = 8,3·10⁻⁴ м³\np = 0,2 МПа = 2·10⁵ Па\nПостоянные:\nM = 0,028 кг/моль (азот)\n"
         "R = 8,31 Дж/(моль·К)\nНайти: T\n",
         "Ответ: T ≈ 280 К (точнее: 279,663056558363 К)"},
        // https://2xh.ru/v-ballone-nahodyatsya-20-kg-azota-pri-temperature-300-k-i-davlenii-105-pa-kakov-obyom-ballona/;
        // published 18 м³, rounded to whole ones
        {"газ: азот\nm = 20 кг\nT = 300 К\np = 10^5 Па\nНайти: V",
         "Дано:\nгаз: азот\nm = 20 кг\nT = 300 К\np = 10^5 Па\nПостоянные:\nM = 0,028 кг/моль (азот)\n"
         "NA = 6,02E23 моль⁻¹\nk = 1,38E-23 Дж/К\nНайти: V\n",
         "Ответ: V ≈ 17,8 м³ (точнее: 17,802 м³)"},
        // https://znanija.site/fizika/34243530.html; published n = 3·10²⁴ м⁻³
        {"p = 120 кПа\nE = 6·10^-20 Дж\nНайти: n",
         "Дано:\np = 120 кПа\nE = 6·10^-20 Дж\nСИ:\np = 120 кПа = 1,2·10⁵ Па\nПостоянные:\n"
         "k = 1,38E-23 Дж/К\nНайти: n\n",
         "Ответ: n = 3,00·10²⁴ м⁻³"},
        // https://ivandriver.blogspot.com/2015/02/2-2-3-3105-004.html; published ≈ 3,0·10⁻²⁰ Дж
        {"газ: аргон\n# M = 0,04 кг/моль дано в условии\nm = 2 кг\nV = 2 м³\np = 3·10^5 Па\nНайти: E",
         "Дано:\nгаз: аргон\nm = 2 кг\nV = 2 м³\np = 3·10^5 Па\nПостоянные:\nM = 0,04 кг/моль (аргон)\n"
         "R = 8,31 Дж/(моль·К)\nk = 1,38E-23 Дж/К\nНайти: E\n",
         "Ответ: E ≈ 2,99·10⁻²⁰ Дж (точнее: 2,98916967509025E-20 Дж)"},
        // https://fizika.kingster.ru/opredelit-temperaturu-gaza-esli-srednaa-kineticeskaa/qndqjMFnp9Swr; published T ≈
        // 333 К
        {"E = 6,9·10^-21 Дж\nНайти: T", "Дано:\nE = 6,9·10^-21 Дж\nПостоянные:\nk = 1,38E-23 Дж/К\nНайти: T\n",
         "Ответ: T ≈ 333 К (точнее: 333,333333333333 К)"},
        // https://fizika.disilab.ru/koncentracia-gaza-ravna-2kh1027-m-3-a-srednaa-kineticeskaa/qai1jtsTtG-hP; published
        // p ≈ 4,67·10⁵ Па ≈ 467 кПа
        {"n = 2·10^27 м⁻³\nE = 3,5·10^-22 Дж\nНайти: p",
         "Дано:\nn = 2·10^27 м⁻³\nE = 3,5·10^-22 Дж\nПостоянные:\nk = 1,38E-23 Дж/К\nНайти: p\n",
         "Ответ: p ≈ 4,67·10⁵ Па (точнее: 466666,666666667 Па)"},
        // https://fizika.disilab.ru/koncentracia-molekul-gaza-41025-m-3-rasscitajte/qjeEFYODubOgi; published 1,6004·10⁵
        // Па with T = 290,15 К
        {"n = 4·10^25 м⁻³\nt = 17 °C\nНайти: p",
         "Дано:\nn = 4·10^25 м⁻³\nt = 17 °C\nСИ:\nT = t + 273 = 17 + 273 = 290 К\nПостоянные:\n"
         "k = 1,38E-23 Дж/К\nНайти: p\n",
         "Ответ: p ≈ 1,60·10⁵ Па (точнее: 160080 Па)"},
        // http://mail.s5g.ru/177978/…; published 5·10⁻⁹ Па = 5 нПа
        {"n = 10^6 см⁻³\n# «в каждом кубическом сантиметре 10^6 молекул»; в СИ это n = 10^12 м⁻³\nt = 87 °C\n"
         "Найти: p",
         "Дано:\nn = 10^6 см⁻³\nt = 87 °C\nСИ:\nn = 1·10⁶ см⁻³ = 1·10¹² м⁻³\nT = t + 273 = 87 + 273 = 360 К\n"
         "Постоянные:\nk = 1,38E-23 Дж/К\nНайти: p\n",
         "Ответ: p ≈ 4,97·10⁻⁹ Па (точнее: 4,968E-9 Па)"},
        // https://mykms.narod.ru/fizika/9/26-30.htm, задача 9.28; published 2×10³ м/с
        {"V = 4 л\nm = 0,6 г\np = 200 кПа\nНайти: v",
         "Дано:\nV = 4 л\nm = 0,6 г\np = 200 кПа\nСИ:\nV = 4 л = 0,004 м³\nm = 0,6 г = 6·10⁻⁴ кг\n"
         "p = 200 кПа = 2·10⁵ Па\nНайти: v\n",
         "Ответ: v = 2000 м/с"},
        // https://mykms.narod.ru/fizika/9/26-30.htm, задача 9.26; published 20,1 кК
        {"газ: гелий\nv = 11,2 км/с\nНайти: T",
         "Дано:\nгаз: гелий\nv = 11,2 км/с\nСИ:\nv = 11,2 км/с = 11200 м/с\n"
         "v² = v · v = 11200 · 11200 = 1,2544·10⁸ м²/с²\nПостоянные:\nM = 0,004 кг/моль (гелий)\n"
         "NA = 6,02E23 моль⁻¹\nk = 1,38E-23 Дж/К\nНайти: T\n",
         "Ответ: T ≈ 20100 К (точнее: 20132,5693742276 К)"},
        // https://fizika.kingster.ru/pri-temperature-320k-srednaa-kvadraticnaa-skorost/qlMy6hdbWiIfa; published m ≈
        // 5,3·10⁻²⁶ кг
        {"T = 320 К\nv = 500 м/с\nНайти: m0",
         "Дано:\nT = 320 К\nv = 500 м/с\nСИ:\nv² = v · v = 500 · 500 = 2,5·10⁵ м²/с²\nПостоянные:\n"
         "k = 1,38E-23 Дж/К\nНайти: m0\n",
         "Ответ: m0 ≈ 5,30·10⁻²⁶ кг (точнее: 5,2992E-26 кг)"},
        // https://edu4cash.ru/questions/subject/fizika/education/11-klass/skolko-molekul-nahoditsya-v-2-kg-uglekislogo-gaza;
        // published ≈ 2,74·10²⁵ молекул
        {"газ: углекислый газ\nm = 2 кг\nНайти: N",
         "Дано:\nгаз: углекислый газ\nm = 2 кг\nПостоянные:\nM = 0,044 кг/моль (углекислый газ)\n"
         "NA = 6,02E23 моль⁻¹\nНайти: N\n",
         "Ответ: N ≈ 2,74·10²⁵ (точнее: 2,73636363636364E25)"},
        // http://mail.s5g.ru/28773685/…; published ρ ≈ 4,8 кг/м³
        {"газ: кислород\nT = 320 К\np = 4·10^5 Па\nНайти: ρ",
         "Дано:\nгаз: кислород\nT = 320 К\np = 4·10^5 Па\nПостоянные:\nM = 0,032 кг/моль (кислород)\n"
         "NA = 6,02E23 моль⁻¹\nk = 1,38E-23 Дж/К\nНайти: ρ\n",
         "Ответ: ρ ≈ 4,81 кг/м³ (точнее: 4,81486831335163 кг/м³)"},
        // http://mail.s5g.ru/18565177/…; published 9 кДж
        {"# газ отдал 3 кДж — полученное тепло отрицательно\nQ = -3 кДж\n"
         "# внутренняя энергия уменьшилась на 12 кДж\nΔU = -12 кДж\nНайти: A",
         "Дано:\nQ = -3 кДж\nΔU = -12 кДж\nСИ:\nQ = -3 кДж = -3000 Дж\nΔU = -12 кДж = -12000 Дж\nНайти: A\n",
         "Ответ: A = 9000 Дж"},

    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = SchoolFormText(FormOf(c.text));
        const std::size_t wanted = text.find("\nНайти: ");
        ASSERT_NE(wanted, std::string::npos);
        EXPECT_EQ(text.substr(0, text.find('\n', wanted + 1) + 1), c.start);
        const std::size_t answer = text.find("\nОтвет: ");
        ASSERT_NE(answer, std::string::npos);
        EXPECT_EQ(text.substr(answer + 1, text.find('\n', answer + 1) - answer - 1), c.answer);
    }
}

// The lines the published problems leave out: a bare t in °C, t asked for, a value
// without its unit and the note on it, the speed found as the root of its
// square, a gas's own M, and what a problem not found lacks.
TEST(SchoolForm, LinesOfEachKind)
{
    using TLines = std::vector<std::string>;
    const struct {
        const char* text;
        TLines si;
        TLines constants;
        TLines steps;
        const char* answer;
        TLines notes;
    } cases[] = {
        {"t = 27\nНайти: E",
         {"T = t + 273 = 27 + 273 = 300 К"},
         {"k = 1,38E-23 Дж/К"},
         {"1. температура в энергетических единицах Θ = k · T = 1,38E-23 · 300 = 4,14E-21 Дж",
          "2. средняя кинетическая энергия молекулы E = Θ / ⅔ = 4,14E-21 / ⅔ = 6,21E-21 Дж"},
         "E = 6,21·10⁻²¹ Дж",
         {}},
        {"ρ = 1,2\np = 1 атм\nНайти: v",
         {"p = 1 атм = 1,01325·10⁵ Па"},
         {},
         {"1. средний квадрат скорости v² = p / (⅓ · ρ) = 101325 / (⅓ · 1,2) = 253312,5 м²/с²",
          "2. средняя квадратичная скорость v = √v² = √253312,5 = 503,30159944113 м/с"},
         "v ≈ 503 м/с",
         {"«ρ = 1,2»: единица не указана, взято в СИ (кг/м³)"}},
        // https://www.univerkov.ru/378836/…, asked in °C; published T ≈ 279,8 К
        {"газ: азот\nm = 2 г\nV = 830 см³\np = 0,2 МПа\nНайти: t",
         {"m = 2 г = 0,002 кг", "V = 830 см³ = 8,3·10⁻⁴ м³", "p = 0,2 МПа = 2·10⁵ Па"},
         {"M = 0,028 кг/моль (азот)", "R = 8,31 Дж/(моль·К)"},
         {"1. температура T = (p · V) / ((m / M) · R) = (200000 · 0,00083) / ((0,002 / 0,028) · 8,31) = "
          "279,663056558363 К",
          "2. температура по Цельсию t = T − 273 = 279,663056558363 − 273 = 6,66305655836339 °C"},
         "t ≈ 6,66 °C",
         {}},
        {"газ: азот\nНайти: M",
         {},
         {"M = 0,028 кг/моль (азот)"},
         {"молярная масса M газа «азот» = 0,028 кг/моль"},
         "M = 0,0280 кг/моль",
         {}},
        {"m = 1 г\np = const\nНайти: A",
         {"m = 1 г = 0,001 кг"},
         {},
         {},
         "нельзя найти: не хватает: количество теплоты Q — для формулы A = Q / ((i / 2) + 1)",
         {}},
        {"p = 200 Па\nΔV = 3 м³\nНайти: A",
         {},
         {},
         {},
         "нельзя найти: не хватает: условие p = const — для формулы A = p · ΔV",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TSchoolForm form = FormOf(c.text);
        EXPECT_EQ(form.si, c.si);
        EXPECT_EQ(form.constants, c.constants);
        EXPECT_EQ(form.steps, c.steps);
        EXPECT_EQ(form.answer, c.answer);
        EXPECT_EQ(form.notes, c.notes);
    }
}

TEST(SchoolFormHtml, EscapesWhatWasTyped)
{
    TSchoolForm form = FormOf("E = 6,9·10^-21 Дж\nНайти: T");
    form.given = {"a < b & c"};
    const std::string html = SchoolFormHtml(form, "Задача <1>");
    EXPECT_NE(html.find("<h2>Задача &lt;1&gt;</h2>"), std::string::npos);
    EXPECT_NE(html.find("<p>a &lt; b &amp; c</p>"), std::string::npos);
    EXPECT_EQ(html.find("a < b"), std::string::npos);
    // An error quotes the typed text.
    EXPECT_NE(WorkedHtml(WorkProblems("m = 5 <кг&>\nНайти: T"), U',').find("«&lt;кг&amp;&gt;» — не единица массы"),
              std::string::npos);
    EXPECT_NE(HtmlPage("a<b", "").find("<title>a&lt;b</title>"), std::string::npos);
}
