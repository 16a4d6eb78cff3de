// The program's arguments: the commands that need no display, «fizika
// solve» and «fizika variants», --help and --version, and the window's own.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

// What a command printed, and how it ended.
struct TCommandRun {
    int status;
    std::string out;  // standard output, UTF-8
    std::string err;  // standard error
};

// The exit statuses.
inline constexpr int AllSolved = 0;
inline constexpr int SomeNotFound = 1;
inline constexpr int InputError = 2;

// What a command takes from outside its arguments.
struct TCommandEnvironment {
    // A file's bytes by its name, "-" for the standard input; nothing when
    // it cannot be read.
    std::function<std::optional<std::string>(const QString& name)> read;
    char32_t decimalMark;
    // For variants without --seed.
    std::function<std::uint64_t()> newSeed;
};

// The files and the standard input, the locale's decimal mark as the
// window takes it, and a seed from the clock.
TCommandEnvironment SystemEnvironment();

// Runs what the arguments ask when it needs no window: a command (the first
// argument), --help or --version. Nothing when they start the window: no
// arguments, --problem [FILE], or options of Qt's own.
std::optional<TCommandRun> RunWithoutWindow(const QStringList& arguments, const TCommandEnvironment& environment);

// The window, and the «Задача» window beside it when asked for.
struct TWindowStart {
    bool problem = false;  // --problem
    QString problemFile;   // the file it opens, when one is named
};

// The window's arguments once QApplication has taken its own out of them:
// how to start it, or why they are wrong.
std::variant<TWindowStart, TCommandRun> ReadWindowArguments(const QStringList& arguments);
