#include "Arithmetic.h"
#include "ErrorBox.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ResetArithmeticMode();

    QApplication application(argc, argv);
    // The desktop lists the program under this name; it is not the window's
    // caption, and the display name stays unset so Qt appends nothing to it.
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setWindowIcon(ProgramIcon());
    // Lets a Wayland desktop match the window to the installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fizika.calculator"));

    TForm1 Form1;
    Form1.show();
    // fizika --problem [FILE]: the «Задача» window too, with the file's problem.
    const QStringList arguments = QApplication::arguments();
    if (const qsizetype problem = arguments.indexOf(QStringLiteral("--problem")); problem > 0) {
        Form1.ShowProblemWindow(arguments.value(problem + 1));
    }
    return QApplication::exec();
}
