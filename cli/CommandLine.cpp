#include "CommandLine.h"

#include "Json.h"
#include "NumberText.h"
#include "Variants.h"
#include "Workbook.h"

#include <QCommandLineParser>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

struct TCommand;
using TRun = TCommandRun (*)(const QCommandLineParser& parser, const TCommand& command,
                             const TCommandEnvironment& environment);

// A command, the arguments its help shows, its options, and what runs it;
// the window is the one without a name, run by none.
struct TCommand {
    QString name;
    QString usage;
    QString summary;
    QList<QCommandLineOption> options;
    TRun run = nullptr;
};

constexpr int MostVariants = 1000;

QCommandLineOption HelpOption() { return {{"h", "help"}, "эта справка"}; }
QCommandLineOption VersionOption() { return {{"v", "version"}, "версия"}; }
// The choices a value may take are its name's, apart at "|".
QCommandLineOption FormatOption(const QString& choices) { return {"format", "вид вывода", choices, "text"}; }

// Wrong arguments: what the message says.
struct TUsageError {
    std::string message;
};

TCommandRun Refused(const std::string& message)
{
    return {InputError, "", "fizika: " + message + "\nСправка: fizika --help\n"};
}

std::string Quoted(const QString& text) { return "«" + text.toStdString() + "»"; }

// Qt's parser says in English what is wrong; the same in Russian. Besides an
// unknown option, it refuses a last option without its value and a value
// given to an option that takes none.
std::string ParserError(const QCommandLineParser& parser, const TCommand& command, const QStringList& arguments)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().front();
        return "неизвестный параметр " + Quoted((name.size() == 1 ? "-" : "--") + name);
    }
    for (const QCommandLineOption& option : command.options) {
        const QString name = "--" + option.names().back();
        const bool takesValue = !option.valueName().isEmpty();
        if (takesValue && arguments.back() == name) {
            return "после " + Quoted(name) + " нужно значение: " + option.valueName().toStdString();
        }
        const auto valued = [&name](const QString& argument) { return argument.startsWith(name + "="); };
        if (!takesValue && std::any_of(arguments.begin(), arguments.end(), valued)) {
            return "у " + Quoted(name) + " не бывает значения";
        }
    }
    return parser.errorText().toStdString();
}

// Parses the arguments (the program's name first) with the command's
// options and --help and --version; false when they are wrong.
bool Parse(QCommandLineParser& parser, const TCommand& command, const QStringList& arguments)
{
    // "-platform" is one of Qt's options, not seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(command.options);
    parser.addOptions({HelpOption(), VersionOption()});
    return parser.parse(arguments);
}

QString Choice(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    QString value = parser.value(option);
    const QStringList choices = option.valueName().split('|');
    if (!choices.contains(value)) {
        const QString allowed = choices.mid(0, choices.size() - 1).join(", ") + " или " + choices.back();
        throw TUsageError{"--" + option.names().back().toStdString() + ": нужно " + allowed.toStdString()};
    }
    return value;
}

const QCommandLineOption& OptionNamed(const TCommand& command, const QString& name)
{
    return *std::find_if(command.options.begin(), command.options.end(),
                         [&](const QCommandLineOption& option) { return option.names().contains(name); });
}

// How a file is named in messages.
std::string ShownName(const QString& name) { return name == "-" ? "<stdin>" : name.toStdString(); }

std::string Located(const std::string& file, int line, int column, const std::string& message)
{
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message + "\n";
}

std::string Unreadable(const std::string& file) { return file + ": не удаётся прочитать\n"; }

TCommandRun Solve(const QCommandLineParser& parser, const TCommand& command, const TCommandEnvironment& environment)
{
    const QString format = Choice(parser, OptionNamed(command, "format"));
    const bool answers = parser.isSet("answers");
    if (answers && format == "json") {
        throw TUsageError{"--answers и --format json вместе не нужны: ответы в JSON уже есть"};
    }
    QStringList names = parser.positionalArguments();
    if (names.isEmpty()) {
        names = {"-"};
    }

    TCommandRun run{AllSolved, "", ""};
    const auto worse = [&run](int status) { run.status = std::max(run.status, status); };
    std::vector<TWorkedFile> files;
    std::vector<TWorkedProblem> problems;
    for (const QString& name : names) {
        const std::string file = ShownName(name);
        const std::optional<std::string> text = environment.read(name);
        if (!text) {
            run.err += Unreadable(file);
            worse(InputError);
            continue;
        }
        TWorkedFile& worked = files.emplace_back(TWorkedFile{file, WorkProblems(*text)});
        if (worked.problems.empty()) {
            run.err += file + ": нет ни одной задачи\n";
            worse(InputError);
        }
        for (const TWorkedProblem& problem : worked.problems) {
            for (const TProblemError& error : problem.errors) {
                run.err += Located(file, error.line, error.column, error.message);
            }
            if (!problem.fault.empty()) {
                run.err += Located(file, problem.firstLine, 1, problem.fault);
            }
            worse(!problem.Read() ? InputError : problem.Solved() ? AllSolved : SomeNotFound);
            problems.push_back(problem);
        }
    }

    const char32_t mark = environment.decimalMark;
    if (format == "json") {
        run.out = WorkedJson(files, mark);
    } else if (answers) {
        run.out = format == "html" ? HtmlPage("Ответы", AnswerKeyHtml(problems, mark, TKeyDigits::Rounded))
                                   : AnswerKeyText(problems, mark, TKeyDigits::Rounded);
    } else {
        run.out = format == "html" ? HtmlPage("Решения", WorkedHtml(problems, mark)) : WorkedText(problems, mark);
    }
    return run;
}

TCommandRun MakeVariantSheet(const QCommandLineParser& parser, const TCommand& command,
                             const TCommandEnvironment& environment)
{
    const QString format = Choice(parser, OptionNamed(command, "format"));
    bool valid = false;
    const int count = parser.value("count").toInt(&valid);
    if (!valid || count < 1 || count > MostVariants) {
        throw TUsageError{"--count: нужно целое число от 1 до " + std::to_string(MostVariants)};
    }
    std::uint64_t seed = environment.newSeed();
    if (parser.isSet("seed")) {
        seed = parser.value("seed").toULongLong(&valid);
        if (!valid) {
            throw TUsageError{"--seed: нужно целое число от 0 до " +
                              std::to_string(std::numeric_limits<std::uint64_t>::max())};
        }
    }
    const QStringList names = parser.positionalArguments();
    if (names.size() != 1) {
        throw TUsageError{names.isEmpty() ? "нужен файл шаблона" : "шаблон — один файл"};
    }

    const std::string file = ShownName(names.front());
    const std::optional<std::string> text = environment.read(names.front());
    if (!text) {
        return {InputError, "", Unreadable(file)};
    }
    const auto read = ReadTemplate(*text);
    if (const auto* errors = std::get_if<std::vector<TProblemError>>(&read)) {
        TCommandRun run{InputError, "", ""};
        for (const TProblemError& error : *errors) {
            run.err += Located(file, error.line, error.column, error.message);
        }
        return run;
    }

    const std::vector<TVariant> variants = MakeVariants(std::get<TTemplate>(read), count, seed);
    TCommandRun run{AllSolved, "", ""};
    std::string unsolved;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const TWorkedProblem& worked = variants[i].worked;
        // A value drawn that the reader refuses («ксенон») is the
        // template's error, as solve's would be the text's.
        for (const TProblemError& error : worked.errors) {
            const std::string located =
                Located(file, error.line, error.column, "вариант " + std::to_string(i + 1) + ": " + error.message);
            run.err += located;
            run.status = InputError;
        }
        if (worked.Read() && !worked.Solved()) {
            unsolved += (unsolved.empty() ? "" : ", ") + std::to_string(i + 1);
        }
    }
    if (!unsolved.empty()) {
        run.status = std::max(run.status, SomeNotFound);
        run.err += file + ": не решены варианты " + unsolved + "; почему — в ответах\n";
    }
    run.out = format == "html" ? VariantsHtml(variants, seed, environment.decimalMark)
                               : VariantsText(variants, seed, environment.decimalMark);
    return run;
}

const std::vector<TCommand>& Commands()
{
    static const std::vector<TCommand> commands{
        {"", "[--problem [ФАЙЛ]]", "окно калькулятора", {{"problem", "и окно «Задача», с задачей из ФАЙЛА"}}},
        {"solve",
         "[ФАЙЛ…|-]",
         "решения задач из файлов, «-» — со стандартного ввода",
         {FormatOption("text|html|json"), {"answers", "только ответы"}},
         Solve},
        {"variants",
         "ШАБЛОН",
         "варианты задачи для класса и ответы к ним",
         {{"count", "сколько вариантов", "N", QString::number(30)},
          {"seed", "зерно: с тем же зерном те же варианты", "N"},
          FormatOption("text|html")},
         MakeVariantSheet},
    };
    return commands;
}

const TCommand& WindowCommand() { return Commands().front(); }

// Every command with its options, then the facts they share.
std::string HelpText()
{
    std::vector<std::pair<QString, QString>> rows;
    for (const TCommand& command : Commands()) {
        rows.emplace_back(QStringList{"fizika", command.name, command.usage}.join(' ').simplified(), command.summary);
        for (const QCommandLineOption& option : command.options) {
            const QString value = option.valueName().isEmpty() ? "" : " " + option.valueName();
            const QString byDefault =
                option.defaultValues().isEmpty() ? "" : " (" + option.defaultValues().front() + ")";
            rows.emplace_back("    --" + option.names().back() + value, option.description() + byDefault);
        }
    }
    for (const QCommandLineOption& option : {HelpOption(), VersionOption()}) {
        rows.emplace_back("fizika --" + option.names().back(), option.description());
    }
    qsizetype width = 0;
    for (const auto& row : rows) {
        width = std::max(width, row.first.size());
    }
    QString text = "физика — калькулятор школьных задач об идеальном газе.\n\n";
    for (const auto& [left, right] : rows) {
        text += "  " + left.leftJustified(width) + "  " + right + "\n";
    }
    text += "\nЗадачи в файле разделяет пустая строка или строка «---».\n"
            "Код возврата: 0 — всё решено, 1 — не всё найдено, 2 — ошибка во входных данных.\n";
    return text.toStdString();
}

std::string VersionText() { return "физика " FIZIKA_VERSION "\n"; }

}  // namespace

TCommandEnvironment SystemEnvironment()
{
    const auto read = [](const QString& name) -> std::optional<std::string> {
        QFile file(name);
        const bool open = name == "-" ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
        const QByteArray bytes = open ? file.readAll() : QByteArray();
        if (!open || file.error() != QFileDevice::NoError) {
            return std::nullopt;
        }
        return bytes.toStdString();
    };
    // Six digits, few enough to type again.
    const auto newSeed = [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) %
               1'000'000U;
    };
    return {read, DecimalMarkFor(QLocale().decimalPoint().toStdU32String()), newSeed};
}

std::optional<TCommandRun> RunWithoutWindow(const QStringList& arguments, const TCommandEnvironment& environment)
{
    const auto& commands = Commands();
    const auto named = std::find_if(commands.begin() + 1, commands.end(), [&](const TCommand& command) {
        return arguments.size() > 1 && arguments[1] == command.name;
    });
    const TCommand& command = named == commands.end() ? WindowCommand() : *named;
    QStringList own = arguments;
    if (command.run != nullptr) {
        own.removeAt(1);
    }

    QCommandLineParser parser;
    const bool parsed = Parse(parser, command, own);
    // Before QApplication, the window's arguments may still hold Qt's options.
    if (parser.isSet("help")) {
        return TCommandRun{AllSolved, HelpText(), ""};
    }
    if (parser.isSet("version")) {
        return TCommandRun{AllSolved, VersionText(), ""};
    }
    if (command.run == nullptr) {
        // An option the parser does not know may be Qt's, which QApplication
        // takes out before ReadWindowArguments reads the rest; without one,
        // wrong arguments are refused before a display is needed.
        const auto start = parsed ? ReadWindowArguments(own) : TWindowStart{};
        const auto* refused = std::get_if<TCommandRun>(&start);
        return refused != nullptr ? std::optional(*refused) : std::nullopt;
    }
    if (!parsed) {
        return Refused(ParserError(parser, command, own));
    }
    try {
        return command.run(parser, command, environment);
    } catch (const TUsageError& error) {
        return Refused(error.message);
    }
}

std::variant<TWindowStart, TCommandRun> ReadWindowArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (!Parse(parser, WindowCommand(), arguments)) {
        return Refused(ParserError(parser, WindowCommand(), arguments));
    }
    TWindowStart start{parser.isSet("problem"), {}};
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty() && !start.problem) {
        const QString& file = files.front();
        return Refused("лишний аргумент " + Quoted(file) + ": задачи из файла решает «fizika solve " +
                       file.toStdString() + "», окно «Задача» открывает «fizika --problem " + file.toStdString() + "»");
    }
    if (files.size() > 1) {
        return Refused("окно «Задача» открывает один файл");
    }
    start.problemFile = files.value(0);
    return start;
}
