// Takes the documentation's pictures of the real windows on an X display
// (tools/screenshots.sh runs it on a virtual one): what the screen shows,
// read back from the display, not the widgets painted off screen.
#include "Arithmetic.h"
#include "ErrorBox.h"
#include "Unit1.h"
#include "Window.h"
#include "WindowWords.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Settle() { QTest::qWait(400); }

// The screen's pixels under the window, frame included.
bool Save(const QWidget& window, const QString& path)
{
    const QRect area = window.frameGeometry();
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = shot.save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "FAILED", qPrintable(path), shot.width(), shot.height());
    return saved;
}

QPalette DarkPalette()
{
    // Fusion's colours, dark.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::ToolTipBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    dark.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    dark.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7f, 0x7f, 0x7f));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
    return dark;
}

class TShots {
public:
    explicit TShots(QString folder) : folder_(std::move(folder)) {}

    // The four-sweep problem, solved and explained, in both marks.
    bool Steps()
    {
        TForm1 form;
        Open(form);
        Type(form, {{2, "0,03"}, {6, "300"}, {11, "1,2"}, {17, "10"}, {18, "0,01"}});
        form.CheckBox18->setChecked(true);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QTest::keyClick(form.Edit6, Qt::Key_F1);
        Settle();
        QWidget* const steps = form.findChild<QWidget*>(QStringLiteral("StepsWindow"));
        bool saved = Save(*steps, Path(QStringLiteral("steps.png")));

        QLocale::setDefault(QLocale::c());
        QEvent changed(QEvent::LocaleChange);
        QApplication::sendEvent(&form, &changed);
        Settle();
        saved = Save(*steps, Path(QStringLiteral("steps-full-stop.png"))) && saved;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        return saved;
    }

    // The work of a gas without p=coust, not found, with its tool tip.
    bool NotFound(const QString& name)
    {
        TForm1 form;
        Open(form);
        Type(form, {{7, "200000"}, {18, "0,01"}});
        QTest::mouseClick(form.Button16, Qt::LeftButton);
        Settle();
        // Hovered near its left end, so that the tip shows within the window.
        const QPoint inside(2, form.Label1->height() / 2);
        QHelpEvent hover(QEvent::ToolTip, inside, form.Label1->mapToGlobal(inside));
        QApplication::sendEvent(form.Label1, &hover);
        Settle();
        return Save(form, Path(name));
    }

    bool Help()
    {
        TForm1 form;
        Open(form);
        QTest::keyClick(form.Edit1, Qt::Key_F1);
        Settle();
        return Save(*form.findChild<QWidget*>(QStringLiteral("HelpWindow")), Path(QStringLiteral("help.png")));
    }

    // The guide's worked example: the air in a room.
    bool Example()
    {
        TForm1 form;
        Open(form);
        Type(form, {{2, "0,029"}, {5, "60"}, {6, "290"}, {7, "100000"}});
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QTest::keyClick(form.Edit6, Qt::Key_F1);
        Settle();
        return Save(*form.findChild<QWidget*>(QStringLiteral("StepsWindow")),
                    Path(QStringLiteral("example-steps.png")));
    }

    // The oxygen problem of the window's own example, typed and solved.
    bool Problem()
    {
        TForm1 form;
        Open(form);
        form.ShowProblemWindow();
        QWidget* const problem = form.findChild<QWidget*>(QStringLiteral("ProblemWindow"));
        problem->findChild<QPlainTextEdit*>()->setPlainText(Utf8(ProblemExample));
        Settle();
        return Save(*problem, Path(QStringLiteral("problem.png")));
    }

private:
    static void Open(TForm1& form)
    {
        form.show();
        form.activateWindow();
        Settle();
    }

    static void Type(TForm1& form, std::initializer_list<std::pair<int, const char*>> values)
    {
        for (int n = 1; n <= EditCount; ++n) {
            form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n))->setText(QStringLiteral("0"));
        }
        for (const auto& [edit, text] : values) {
            form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(edit))->setText(Utf8(text));
        }
    }

    QString Path(const QString& name) const { return folder_ + u'/' + name; }

    QString folder_;
};

}  // namespace

int main(int argc, char* argv[])
{
    ResetArithmeticMode();
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    TShots shots(QString::fromLocal8Bit(argv[1]));
    bool saved = shots.Steps();
    saved = shots.Help() && saved;
    saved = shots.Example() && saved;
    saved = shots.Problem() && saved;
    saved = shots.NotFound(QStringLiteral("not-found-light.png")) && saved;
    QApplication::setPalette(DarkPalette());
    Settle();
    saved = shots.NotFound(QStringLiteral("not-found-dark.png")) && saved;
    return saved ? 0 : 1;
}
