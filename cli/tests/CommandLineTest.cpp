// The command line as a program reads it: outputs and exit statuses, errors
// at their file, line and column, the standard input, the answer key, JSON
// read back by Qt's own reader, HTML whose elements close, variants drawn
// again from their seed, wrong arguments, and the window's arguments.
#include "CommandLine.h"

#include "Bits.h"
#include "Workbook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::uint64_t BitsOf(double d) { return Bits::BitCast<std::uint64_t>(d); }

// Problems published on school sites, and their source.
// fizika.kingster.ru/opredelit-temperaturu-gaza-esli-srednaa-kineticeskaa/qndqjMFnp9Swr
constexpr const char* Energy = "E = 6,9·10^-21 Дж\nНайти: T\n";
// ivandriver.blogspot.com/2020/12/286-114-35-0028.html
constexpr const char* Nitrogen = "газ: азот\nV = 28,6 л\nm = 1,14 кг\np = 3,5 МПа\nНайти: T\n";
// The work of the gas is p·ΔV only at constant pressure.
constexpr const char* NotFound = "p = 200 Па\nΔV = 3 м³\nНайти: A\n";

class CommandLine : public ::testing::Test {
protected:
    std::map<QString, std::string> files{
        {"solved.txt", std::string(Energy) + "\n" + Nitrogen},
        {"notfound.txt", NotFound},
        {"wrong.txt", std::string(Energy) + "---\nm = 1,6,5 г\nНайти: T\n"},
        {"empty.txt", "# только заголовок\n"},
        {"template.txt", "газ: {кислород, азот}\nm = 10…50 г, шаг 5\nНайти: {ν, N}\n"},
    };

    TCommandRun Run(QStringList arguments)
    {
        arguments.prepend("fizika");
        const TCommandEnvironment environment{[this](const QString& name) -> std::optional<std::string> {
                                                  const auto file = files.find(name);
                                                  return file == files.end() ? std::nullopt
                                                                             : std::optional(file->second);
                                              },
                                              U',', [] { return std::uint64_t{123456}; }};
        const std::optional<TCommandRun> run = RunWithoutWindow(arguments, environment);
        if (!run) {
            ADD_FAILURE() << "the window would open for " << arguments.join(' ').toStdString();
            return {};
        }
        return *run;
    }
};

// The elements of a page close in the order they open.
::testing::AssertionResult Nested(const std::string& html)
{
    std::vector<std::string> open;
    const std::regex tag("<(/?)([a-z0-9]+)[^>]*>");
    for (auto at = std::sregex_iterator(html.begin(), html.end(), tag); at != std::sregex_iterator(); ++at) {
        const std::string name = (*at)[2];
        if (name == "meta") {
            continue;
        }
        if ((*at)[1].length() == 0) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return ::testing::AssertionFailure() << "</" << name << "> at " << at->position();
        } else {
            open.pop_back();
        }
    }
    return open.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "<" << open.back() << ">";
}

}  // namespace

TEST_F(CommandLine, ExitStatusesAndErrorsAtFileLineColumn)
{
    const struct {
        QStringList arguments;
        int status;
        const char* err;
    } cases[] = {
        {{"solve", "solved.txt"}, AllSolved, ""},
        {{"solve", "solved.txt", "notfound.txt"}, SomeNotFound, ""},
        {{"solve", "notfound.txt", "wrong.txt"}, InputError, "wrong.txt:4:5: «1,6,5» — не число\n"},
        {{"solve", "missing.txt", "solved.txt"}, InputError, "missing.txt: не удаётся прочитать\n"},
        {{"solve", "empty.txt"}, InputError, "empty.txt: нет ни одной задачи\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TCommandRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
    }
    // The problems that read are still solved.
    EXPECT_NE(Run({"solve", "notfound.txt", "wrong.txt"}).out.find("Ответ: T ≈ 333 К"), std::string::npos);
    EXPECT_NE(Run({"solve", "missing.txt", "solved.txt"}).out.find("Ответ: T ≈ 296 К"), std::string::npos);
}

TEST_F(CommandLine, StandardInputByDashOrByDefault)
{
    files["-"] = files["wrong.txt"];
    const TCommandRun dash = Run({"solve", "-"});
    EXPECT_EQ(dash.status, InputError);
    EXPECT_EQ(dash.err, "<stdin>:4:5: «1,6,5» — не число\n");
    EXPECT_EQ(Run({"solve"}).out, dash.out);
    EXPECT_EQ(dash.out, WorkedText(WorkProblems(files["wrong.txt"]), U','));
}

TEST_F(CommandLine, AnswerKeyAlone)
{
    const TCommandRun text = Run({"solve", "--answers", "solved.txt", "notfound.txt"});
    EXPECT_EQ(text.status, SomeNotFound);
    EXPECT_EQ(text.out,
              "1. T ≈ 333 К\n2. T ≈ 296 К\n3. нельзя найти: не хватает: условие p = const — для формулы A = p · "
              "ΔV\n");
    const std::string html = Run({"solve", "--answers", "--format", "html", "solved.txt"}).out;
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(html.find("<ol class=\"answers\">\n<li>T ≈ 333 К</li>\n<li>T ≈ 296 К</li>\n</ol>"), std::string::npos);
    EXPECT_TRUE(Nested(html));
}

// Qt's reader gets every number back to the same double.
TEST_F(CommandLine, JsonReadBack)
{
    const TCommandRun run = Run({"solve", "--format=json", "solved.txt", "wrong.txt"});
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray objects = document.array();

    std::vector<std::pair<std::string, TWorkedProblem>> expected;
    for (const char* name : {"solved.txt", "wrong.txt"}) {
        for (TWorkedProblem& worked : WorkProblems(files[name])) {
            expected.emplace_back(name, std::move(worked));
        }
    }
    ASSERT_EQ(objects.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QJsonObject object = objects[static_cast<qsizetype>(i)].toObject();
        const auto& [file, worked] = expected[i];
        EXPECT_EQ(object["file"].toString().toStdString(), file);
        EXPECT_EQ(object["line"].toInt(), worked.firstLine);
        EXPECT_EQ(object["found"].toBool(), worked.Solved());
        if (worked.Solved()) {
            EXPECT_EQ(BitsOf(object["value"].toDouble()), BitsOf(worked.solution->value));
            EXPECT_EQ(object["find"].toString(), "T");
            EXPECT_EQ(object["unit"].toString(), "К");
        } else {
            EXPECT_TRUE(object["value"].isNull());
        }
        for (const TGivenValue& given : worked.problem ? worked.problem->given : std::vector<TGivenValue>{}) {
            const QJsonValue value = object["given"].toObject()[QString::fromUtf8(InfoOf(given.quantity).symbol)];
            EXPECT_EQ(BitsOf(value.toDouble()), BitsOf(given.value)) << InfoOf(given.quantity).symbol;
        }
        const QJsonArray errors = object["errors"].toArray();
        ASSERT_EQ(errors.size(), static_cast<qsizetype>(worked.errors.size()));
        for (std::size_t k = 0; k < worked.errors.size(); ++k) {
            const QJsonObject read = errors[static_cast<qsizetype>(k)].toObject();
            EXPECT_EQ(read["line"].toInt(), worked.errors[k].line);
            EXPECT_EQ(read["column"].toInt(), worked.errors[k].column);
            EXPECT_EQ(read["message"].toString().toStdString(), worked.errors[k].message);
        }
    }
}

// Each problem in an element of its own that holds its answer or its error.
TEST_F(CommandLine, HtmlHoldsEachProblem)
{
    const std::string html = Run({"solve", "--format", "html", "solved.txt", "wrong.txt"}).out;
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"ru\">"));
    EXPECT_TRUE(Nested(html));
    std::vector<std::string> articles;
    for (std::size_t at = html.find("<article"); at != std::string::npos; at = html.find("<article", at + 1)) {
        articles.push_back(html.substr(at, html.find("</article>", at) - at));
    }
    ASSERT_EQ(articles.size(), 4u);
    EXPECT_NE(articles[0].find("T ≈ 333 К"), std::string::npos);
    EXPECT_NE(articles[1].find("T ≈ 296 К"), std::string::npos);
    EXPECT_NE(articles[2].find("T ≈ 333 К"), std::string::npos);
    EXPECT_NE(articles[3].find("строка 4: «1,6,5» — не число"), std::string::npos);
}

TEST_F(CommandLine, VariantsAgainFromTheirSeed)
{
    const TCommandRun first = Run({"variants", "template.txt", "--seed", "77", "--count", "12"});
    EXPECT_EQ(first.status, AllSolved);
    EXPECT_EQ(first.err, "");
    EXPECT_NE(first.out.find("Вариант 12\n"), std::string::npos);
    EXPECT_EQ(first.out.find("Вариант 13\n"), std::string::npos);
    EXPECT_EQ(Run({"variants", "template.txt", "--seed", "77", "--count", "12"}).out, first.out);
    EXPECT_NE(Run({"variants", "template.txt", "--seed", "78", "--count", "12"}).out, first.out);

    // Without a seed, the key names the one drawn, which draws it again.
    const TCommandRun drawn = Run({"variants", "template.txt", "--format", "html"});
    EXPECT_NE(drawn.out.find("<h2>Ответы (зерно 123456)</h2>"), std::string::npos);
    EXPECT_EQ(Run({"variants", "template.txt", "--format", "html", "--seed", "123456"}).out, drawn.out);
    EXPECT_TRUE(Nested(drawn.out));
    EXPECT_NE(drawn.out.find("Вариант 30</h2>"), std::string::npos);

    files["xenon.txt"] = "газ: {кислород, ксенон}\nm = 16 г\nНайти: ν";
    const TCommandRun both = Run({"variants", "xenon.txt", "--count", "2", "--seed", "1"});
    EXPECT_EQ(both.status, InputError);
    EXPECT_TRUE(both.err.starts_with("xenon.txt:1:6: вариант ")) << both.err;
    EXPECT_NE(both.err.find(": «ксенон» — "), std::string::npos) << both.err;
    files["unsolved.txt"] = "газ: {кислород, азот}\nm = 16 г\nНайти: p";
    const TCommandRun unsolved = Run({"variants", "unsolved.txt", "--count", "2"});
    EXPECT_EQ(unsolved.status, SomeNotFound);
    EXPECT_EQ(unsolved.err, "unsolved.txt: не решены варианты 1, 2; почему — в ответах\n");

    files["reversed.txt"] = "газ: азот\nm = 50…10 г\nНайти: ν";
    const TCommandRun reversed = Run({"variants", "reversed.txt"});
    EXPECT_EQ(reversed.status, InputError);
    EXPECT_EQ(reversed.err, "reversed.txt:2:5: начало диапазона больше конца\n");
    EXPECT_EQ(reversed.out, "");
}

TEST_F(CommandLine, WrongArguments)
{
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"solve", "--colour"}, "неизвестный параметр «--colour»"},
        {{"solve", "-x", "solved.txt"}, "неизвестный параметр «-x»"},
        {{"solve", "--format", "xml"}, "--format: нужно text, html или json"},
        {{"solve", "--format"}, "после «--format» нужно значение: text|html|json"},
        {{"solve", "--answers=yes"}, "у «--answers» не бывает значения"},
        {{"solve", "--answers", "--format", "json"},
         "--answers и --format json вместе не нужны: ответы в JSON уже есть"},
        {{"variants"}, "нужен файл шаблона"},
        {{"variants", "template.txt", "solved.txt"}, "шаблон — один файл"},
        {{"variants", "template.txt", "--format", "json"}, "--format: нужно text или html"},
        {{"variants", "template.txt", "--count", "0"}, "--count: нужно целое число от 1 до 1000"},
        {{"variants", "template.txt", "--count", "1001"}, "--count: нужно целое число от 1 до 1000"},
        {{"variants", "template.txt", "--seed", "-1"}, "--seed: нужно целое число от 0 до 18446744073709551615"},
        {{"solved.txt"},
         "лишний аргумент «solved.txt»: задачи из файла решает «fizika solve solved.txt», окно «Задача» открывает "
         "«fizika --problem solved.txt»"},
        {{"--problem", "a.txt", "b.txt"}, "окно «Задача» открывает один файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TCommandRun run = Run(c.arguments);
        EXPECT_EQ(run.status, InputError);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("fizika: ") + c.message + "\nСправка: fizika --help\n");
    }
}

// The help is short and in Russian, and the manual pages describe every
// option it lists.
TEST_F(CommandLine, HelpVersionAndTheManualPages)
{
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"solve", "--help"},
                                         QStringList{"-platform", "offscreen", "--help"}}) {
        const TCommandRun help = Run(arguments);
        EXPECT_EQ(help.status, AllSolved);
        EXPECT_TRUE(help.out.starts_with("физика — калькулятор школьных задач об идеальном газе.\n"));
    }
    EXPECT_EQ(Run({"--version"}).out, "физика " FIZIKA_VERSION "\n");

    const std::string help = Run({"--help"}).out;
    std::set<std::string> options;
    const std::regex option("--[a-z]+");
    for (auto at = std::sregex_iterator(help.begin(), help.end(), option); at != std::sregex_iterator(); ++at) {
        options.insert(at->str());
    }
    EXPECT_EQ(options.size(), 7u);
    for (const char* page : {"fizika.1", "fizika.ru.1"}) {
        std::ifstream file(std::string(FIZIKA_MANUAL_PAGES) + "/" + page);
        std::stringstream text;
        text << file.rdbuf();
        for (const std::string& name : options) {
            EXPECT_NE(text.str().find("\\-\\-" + name.substr(2)), std::string::npos) << page << ": " << name;
        }
    }
}

// Before QApplication, Qt's own options may stand among the window's; the
// window's own are read once it has taken them out.
TEST(WindowArguments, TheWindowAndTheProblemWindow)
{
    const TCommandEnvironment nothing{[](const QString&) { return std::optional<std::string>(); }, U',',
                                      [] { return std::uint64_t{0}; }};
    for (const QStringList& arguments :
         {QStringList{"fizika"}, QStringList{"fizika", "--problem", "a.txt"},
          QStringList{"fizika", "-platform", "offscreen"}, QStringList{"fizika", "-reverse", "--problem"}}) {
        EXPECT_FALSE(RunWithoutWindow(arguments, nothing).has_value()) << arguments.join(' ').toStdString();
    }
    const struct {
        QStringList arguments;
        bool problem;
        const char* file;
    } cases[] = {
        {{"fizika"}, false, ""},
        {{"fizika", "--problem"}, true, ""},
        {{"fizika", "--problem", "задачи.txt"}, true, "задачи.txt"},
        {{"fizika", "задачи.txt", "--problem"}, true, "задачи.txt"},
    };
    for (const auto& c : cases) {
        const auto start = ReadWindowArguments(c.arguments);
        ASSERT_TRUE(std::holds_alternative<TWindowStart>(start)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(std::get<TWindowStart>(start).problem, c.problem);
        EXPECT_EQ(std::get<TWindowStart>(start).problemFile.toStdString(), c.file);
    }
    const auto refused = ReadWindowArguments({"fizika", "-platform", "offscreen"});
    ASSERT_TRUE(std::holds_alternative<TCommandRun>(refused));
    EXPECT_EQ(std::get<TCommandRun>(refused).err,
              "fizika: неизвестный параметр «--platform»\nСправка: fizika --help\n");
}
