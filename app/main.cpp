#include "Arithmetic.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "Unit1.h"

#include <QApplication>

#include <cstdio>

namespace {

QStringList ArgumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments += QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

int Finish(const TCommandRun& run)
{
    std::fwrite(run.out.data(), 1, run.out.size(), stdout);
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    return run.status;
}

}  // namespace

int main(int argc, char* argv[])
{
    ResetArithmeticMode();

    // The commands, --help and --version need no display: they run before
    // there is an application to connect to one.
    if (const std::optional<TCommandRun> run = RunWithoutWindow(ArgumentsOf(argc, argv), SystemEnvironment())) {
        return Finish(*run);
    }

    QApplication application(argc, argv);
    // The desktop lists the program under this name; it is not the window's
    // caption, and the display name stays unset so Qt appends nothing to it.
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setWindowIcon(ProgramIcon());
    // Lets a Wayland desktop match the window to the installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fizika.calculator"));

    // Qt has taken its own options out of argc and argv: the rest are the window's.
    const std::variant<TWindowStart, TCommandRun> start = ReadWindowArguments(QCoreApplication::arguments());
    if (const auto* refused = std::get_if<TCommandRun>(&start)) {
        return Finish(*refused);
    }
    const TWindowStart& window = std::get<TWindowStart>(start);

    TForm1 Form1;
    Form1.show();
    if (window.problem) {
        Form1.ShowProblemWindow(window.problemFile);
    }
    return QApplication::exec();
}
