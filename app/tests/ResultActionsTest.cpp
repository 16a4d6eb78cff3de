// What the result line offers: its sentence copied, the steps that led to it
// and the help, through the context menu, the keyboard and the tool tip; and
// how it marks a quantity that was not found.
#include "BoxWatcher.h"
#include "HelpWindow.h"
#include "ProblemWindow.h"
#include "ResultColour.h"
#include "SolveCases.h"
#include "StepsWindow.h"
#include "Unit1.h"
#include "Window.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QStringList Utf8Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines) {
        out.push_back(Utf8(line));
    }
    return out;
}

QStringList Utf8Lines(const std::vector<std::string_view>& lines)
{
    QStringList out;
    for (const std::string_view line : lines) {
        out.push_back(Utf8(line));
    }
    return out;
}

// m needs all four sweeps; the steps and the tool tip are the shared table's.
const TSolveCase& FourSweepProblem = SolveCaseNamed("mass found in the fourth sweep");
const QStringList MassSteps = Utf8Lines(FourSweepProblem.steps);
const QStringList MassFormulas = Utf8Lines(FourSweepProblem.stepsInShort);
const QString MassSentence = Utf8(FourSweepProblem.sentence);

class ResultActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The problem is typed with commas, as in a Russian locale.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        form_ = std::make_unique<TForm1>();
        form_->show();
        ActivateForm();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void TearDown() override
    {
        QToolTip::hideText();
        QApplication::setPalette(QPalette());
        form_.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The list is the window's transient child, and a window counts as
    // active while its child is; wait for the window itself.
    void ActivateForm() const
    {
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form_.get(); }));
    }

    // Activation reaches a new window after it shows; its keys work from then on.
    static void WaitUntilActive(QWidget* window)
    {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    }

    QLineEdit* Edit(int n) const { return form_->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)); }

    std::array<QString, EditCount> Texts() const
    {
        std::array<QString, EditCount> texts;
        for (int n = 1; n <= EditCount; ++n) {
            texts[static_cast<std::size_t>(n - 1)] = Edit(n)->text();
        }
        return texts;
    }

    // The problem that needs all four sweeps: M, T, ρ, ΔT and ΔV given at
    // constant pressure, the mass asked for.
    void TypeFourSweepProblem() const
    {
        for (int n = 1; n <= EditCount; ++n) {
            Edit(n)->setText(Utf8(FourSweepProblem.FieldText(n, U',')));
        }
        for (const int box : FourSweepProblem.ticks) {
            form_->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(box))->setChecked(true);
        }
    }

    void Click(QWidget* button) const
    {
        TBoxWatcher watcher;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(watcher.Boxes().empty()) << button->objectName().toStdString();
    }

    // Right-clicks the result line the way the platform delivers the click,
    // so that Qt raises the context menu itself, and hands the menu to `use`
    // while it is open. Returns whether a menu opened.
    bool RightClickResult(const std::function<void(QMenu&)>& use) const
    {
        bool opened = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (opened || menu == nullptr || !menu->isVisible()) {
                return;
            }
            opened = true;
            use(*menu);
            if (menu->isVisible()) {
                menu->close();
            }
        });
        poll.start();
        QTimer giveUp;  // never hang on a menu that did not open
        giveUp.setSingleShot(true);
        giveUp.start(2000);
        const QPoint at = form_->Label1->mapTo(form_.get(), form_->Label1->rect().center());
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, at);
        while (!opened && giveUp.isActive()) {
            QTest::qWait(5);
        }
        return opened;
    }

    static void ChooseFromMenu(QMenu& menu, const QString& text)
    {
        for (QAction* const action : menu.actions()) {
            if (action->text() == text) {
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
    }

    // The one steps window, if it shows.
    TStepsWindow* Steps() const
    {
        const QList<TStepsWindow*> windows = form_->findChildren<TStepsWindow*>();
        EXPECT_LE(windows.size(), 1);
        return windows.isEmpty() || !windows.front()->isVisible() ? nullptr : windows.front();
    }

    // The help window, if it shows.
    THelpWindow* Help() const
    {
        const QList<THelpWindow*> windows = form_->findChildren<THelpWindow*>();
        EXPECT_LE(windows.size(), 1);
        return windows.isEmpty() || !windows.front()->isVisible() ? nullptr : windows.front();
    }

    QString HelpShown() const
    {
        THelpWindow* const help = Help();
        return help == nullptr ? QString() : help->findChild<QTextBrowser*>()->toPlainText();
    }

    QStringList StepsShown() const
    {
        TStepsWindow* const steps = Steps();
        if (steps == nullptr) {
            return {};
        }
        return steps->findChild<QPlainTextEdit*>()->toPlainText().split(u'\n');
    }

    // The tool tip the result line shows on hover, empty when none.
    QString ToolTipOfResult() const
    {
        QToolTip::hideText();
        const QPoint at = form_->Label1->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, form_->Label1->mapToGlobal(at));
        QApplication::sendEvent(form_->Label1, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    void PressOnEdit6(Qt::Key key, Qt::KeyboardModifiers modifiers) const { QTest::keyClick(Edit(6), key, modifiers); }

    // Work with p and ΔV given, p=coust not ticked.
    void TypeWorkProblem() const
    {
        for (int n = 1; n <= EditCount; ++n) {
            Edit(n)->setText(QStringLiteral("0"));
        }
        Edit(7)->setText(QStringLiteral("200"));
        Edit(18)->setText(QStringLiteral("3"));
    }

    QColor ResultColour() const { return form_->Label1->palette().color(QPalette::WindowText); }

    // How many pixels of the result line, as drawn, are exactly this colour:
    // the cores of the glyphs are.
    int PixelsOf(const QColor& colour) const
    {
        const QImage image = form_->Label1->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
            }
        }
        return count;
    }

    QString ResultDescription() const
    {
        return QAccessible::queryAccessibleInterface(form_->Label1)->text(QAccessible::Description);
    }

    static QPalette DarkPalette()
    {
        QPalette dark(QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        return dark;
    }

    // Neither scroll bar has anything to scroll, once the window has taken
    // its new size.
    bool ShowsAllItsLines() const
    {
        const auto* const text = Steps()->findChild<QPlainTextEdit*>();
        return QTest::qWaitFor([text] {
            return text->verticalScrollBar()->maximum() == 0 && text->horizontalScrollBar()->maximum() == 0;
        });
    }

    std::unique_ptr<TForm1> form_;
};

TEST_F(ResultActions, RightClickOffersTheActionsWithTheirShortcuts)
{
    TypeFourSweepProblem();
    Click(form_->Button1);

    QStringList texts;
    std::vector<QKeySequence> keys;
    ASSERT_TRUE(RightClickResult([&](QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator()) {
                continue;
            }
            texts.push_back(action->text());
            keys.push_back(action->shortcut());
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
            EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << action->text().toStdString();
        }
        QTest::keyClick(&menu, Qt::Key_Escape);
    }));
    EXPECT_EQ(texts, Utf8Lines({"Скопировать", "Как найдено", "Задача по условию…", "Справка"}));
    // With a result F1 is "Как найдено"'s; the help is a click away.
    EXPECT_EQ(keys, (std::vector<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QKeySequence(Qt::Key_F1),
                                               QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence()}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(Steps(), nullptr);
    EXPECT_EQ(Help(), nullptr);
}

TEST_F(ResultActions, CopyPutsExactlyTheSentenceOnTheClipboard)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    const auto texts = Texts();

    ASSERT_TRUE(RightClickResult([](QMenu& menu) { ChooseFromMenu(menu, Utf8("Скопировать")); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), MassSentence);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form_->Label1->text());
    EXPECT_EQ(Texts(), texts);
}

TEST_F(ResultActions, StepsWindowListsTheChainOfTheFourSweepProblem)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    const auto texts = Texts();

    ASSERT_TRUE(RightClickResult([](QMenu& menu) { ChooseFromMenu(menu, Utf8("Как найдено")); }));
    TStepsWindow* const steps = Steps();
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(steps->isWindow());
    EXPECT_EQ(steps->windowTitle(), Utf8("Как найдено"));
    EXPECT_EQ(steps->windowModality(), Qt::NonModal);
    EXPECT_TRUE(steps->findChild<QPlainTextEdit*>()->isReadOnly());
    EXPECT_EQ(StepsShown(), MassSteps);
    EXPECT_EQ(Texts(), texts);

    // Not modal: the main window goes on working with the list open, and
    // asking again reuses the one window.
    ActivateForm();
    Edit(1)->setText(QStringLiteral("2"));
    Click(form_->Button1);
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(form_->findChildren<TStepsWindow*>().size(), 1);
    EXPECT_EQ(StepsShown(), Utf8Lines({"Ответ: масса m = 2 кг — введено вами, не вычислено."}));
}

// The fields keep Ctrl+C for their own text; the result has its own keys,
// which work from wherever the focus is in the window.
TEST_F(ResultActions, ShortcutsWorkFromAFieldAndLeaveItsKeysAlone)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    QTest::mouseClick(Edit(6), Qt::LeftButton);
    Edit(6)->selectAll();

    PressOnEdit6(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("300"));

    PressOnEdit6(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form_->Label1->text());
    EXPECT_EQ(Edit(6)->text(), QStringLiteral("300"));
    EXPECT_EQ(Edit(6)->selectedText(), QStringLiteral("300"));

    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(StepsShown(), MassSteps);
    EXPECT_EQ(Edit(6)->text(), QStringLiteral("300"));
}

TEST_F(ResultActions, AfterAnErrorThePreviousResultIsTheOneOffered)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    const QString sentence = form_->Label1->text();
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    ASSERT_EQ(StepsShown(), MassSteps);
    ActivateForm();

    Edit(8)->setText(QStringLiteral("xyz"));
    {
        TBoxWatcher watcher;
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        ASSERT_EQ(watcher.Boxes().size(), 1u);
    }
    QTest::qWait(10);
    EXPECT_EQ(StepsShown(), MassSteps) << "the open list keeps the shown result";
    ActivateForm();
    EXPECT_EQ(ToolTipOfResult(), MassFormulas.join(u'\n'));
    PressOnEdit6(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sentence);
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(StepsShown(), MassSteps);

    // The next result that shows replaces it, in the open list too.
    ActivateForm();
    Edit(8)->setText(QStringLiteral("0"));
    Click(form_->Button4);
    QTest::qWait(10);
    EXPECT_EQ(StepsShown(), Utf8Lines(SolveCaseNamed("pressure found in the third sweep").steps));
}

TEST_F(ResultActions, BeforeAnyResultOnlyTheProblemAndTheHelpAreOffered)
{
    // Not after a failed first command either.
    TypeFourSweepProblem();
    Edit(8)->setText(QStringLiteral("xyz"));
    {
        TBoxWatcher watcher;
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        ASSERT_EQ(watcher.Boxes().size(), 1u);
    }
    ActivateForm();

    QStringList offered;
    std::vector<QKeySequence> keys;
    ASSERT_TRUE(RightClickResult([&](QMenu& menu) {
        for (QAction* const action : menu.actions()) {
            if (action->isEnabled() && !action->isSeparator()) {
                offered.push_back(action->text());
                keys.push_back(action->shortcut());
            }
        }
        ChooseFromMenu(menu, Utf8("Как найдено"));
    }));
    EXPECT_EQ(offered, Utf8Lines({"Задача по условию…", "Справка"}));
    EXPECT_EQ(keys, (std::vector<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::Key_F1)}));
    EXPECT_EQ(Steps(), nullptr);
    EXPECT_EQ(Help(), nullptr);

    ActivateForm();
    PressOnEdit6(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(ToolTipOfResult(), QString());

    // F1 asks for help, and before an answer the guide is the help there is.
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(Steps(), nullptr);
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->windowTitle(), Utf8("Справка"));
    EXPECT_EQ(Help()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(HelpShown().contains(Utf8("Как ввести задачу")));
    EXPECT_EQ(Edit(6)->text(), QStringLiteral("300"));
}

TEST_F(ResultActions, ToolTipShowsTheFormulasOnly)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    EXPECT_EQ(ToolTipOfResult(), MassFormulas.join(u'\n'));

    Edit(7)->setText(QStringLiteral("100000"));
    Click(form_->Button4);
    EXPECT_EQ(ToolTipOfResult(), Utf8("введено: p = 100000 Па"));
}

// Nothing of this joins the window: the client keeps its controls and Tab
// still walks the same chain, with the menu used and the list open.
TEST_F(ResultActions, TheWindowKeepsItsControlsAndTabChain)
{
    const auto walk = [this] {
        form_->Button1->setFocus();
        QWidgetList walked;
        for (std::size_t i = 0; i < TabStopCount; ++i) {
            walked.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), form_->Button1) << "wraps round after " << TabStopCount;
        return walked;
    };
    const QWidget* client = form_->Label1->parentWidget();
    const QWidgetList controls = client->findChildren<QWidget*>();
    const QWidgetList chain = walk();

    TypeFourSweepProblem();
    Click(form_->Button1);
    ASSERT_TRUE(RightClickResult([](QMenu& menu) { ChooseFromMenu(menu, Utf8("Как найдено")); }));
    ASSERT_NE(Steps(), nullptr);
    ActivateForm();

    EXPECT_EQ(client->findChildren<QWidget*>(), controls);
    EXPECT_EQ(walk(), chain);
}

// The work of a gas with p and ΔV given but p=coust unticked is not found:
// the sentence still says 0, as it always has.
TEST_F(ResultActions, ANotFoundResultIsMarkedAndAFoundOneIsNot)
{
    TypeWorkProblem();
    Click(form_->Button16);
    EXPECT_EQ(form_->Label1->text(), Utf8("работа газа равна0ДЖ"));
    const QColor normal = form_->palette().color(QPalette::WindowText);
    const QColor marked = NotFoundColour(form_->palette());
    ASSERT_NE(marked, normal);
    EXPECT_GE(ContrastRatio(marked, form_->palette().color(QPalette::Window)), ReadableContrast);
    EXPECT_EQ(ResultColour(), marked);
    EXPECT_GT(PixelsOf(marked), 0);
    const QString notFound = Utf8("не найдено — не хватает: отметка «p=coust»");
    EXPECT_EQ(ResultDescription(), notFound);
    EXPECT_EQ(ToolTipOfResult(), notFound);

    // Copy and "Как найдено" work on it as on any result.
    PressOnEdit6(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Utf8("работа газа равна0ДЖ"));
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(StepsShown(), Utf8Lines({
                                "Ответ: работа газа A — не найдено (0 в ответе значит «не найдено»).",
                                "Не хватает: отметка «p=coust» — для формулы A = p · ΔV.",
                            }));

    // Found: drawn as any text again, and described as nothing special.
    ActivateForm();
    form_->CheckBox18->setChecked(true);
    Click(form_->Button16);
    EXPECT_EQ(form_->Label1->text(), Utf8("работа газа равна600ДЖ"));
    EXPECT_EQ(ResultColour(), normal);
    EXPECT_EQ(PixelsOf(marked), 0);
    EXPECT_GT(PixelsOf(normal), 0);
    EXPECT_EQ(ResultDescription(), QString());

    // Typed rather than found is an answer too.
    form_->CheckBox18->setChecked(false);
    Click(form_->Button16);
    ASSERT_EQ(ResultColour(), marked) << "not found again";
    Edit(15)->setText(QStringLiteral("5"));
    Click(form_->Button16);
    EXPECT_EQ(form_->Label1->text(), Utf8("работа газа равна5ДЖ"));
    EXPECT_EQ(ResultColour(), normal);
    EXPECT_EQ(ResultDescription(), QString());
    EXPECT_EQ(ToolTipOfResult(), Utf8("введено: A = 5 Дж"));
}

// A theme changed while a result is not found recolours it: the colour
// keeps its contrast on a dark window as on a light one.
TEST_F(ResultActions, TheNotFoundColourFollowsTheTheme)
{
    const QPalette light = QApplication::palette();
    TypeWorkProblem();
    Click(form_->Button16);
    const QColor onLight = ResultColour();
    ASSERT_EQ(onLight, NotFoundColour(light));

    // The application tells its widgets of a new palette once back in the
    // event loop.
    const auto themed = [this](const QPalette& palette) {
        QApplication::setPalette(palette);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form_->palette().color(QPalette::Window) == palette.color(QPalette::Window); }));
        QTest::qWait(10);
        return ResultColour();
    };
    const QColor onDark = themed(DarkPalette());
    const QColor back = themed(light);

    EXPECT_EQ(onDark, NotFoundColour(DarkPalette()));
    EXPECT_NE(onDark, onLight);
    EXPECT_NE(onDark, DarkPalette().color(QPalette::WindowText));
    EXPECT_GE(ContrastRatio(onDark, DarkPalette().color(QPalette::Window)), ReadableContrast);
    EXPECT_EQ(back, onLight);
    EXPECT_EQ(form_->Label1->text(), Utf8("работа газа равна0ДЖ"));
}

TEST_F(ResultActions, HelpFromTheMenuAndFromTheStepsWindow)
{
    TypeFourSweepProblem();
    Click(form_->Button1);

    ASSERT_TRUE(RightClickResult([](QMenu& menu) { ChooseFromMenu(menu, Utf8("Справка")); }));
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Steps(), nullptr);
    EXPECT_EQ(Help()->windowModality(), Qt::NonModal);
    // The window's mark, and the constants as the formulas use them.
    EXPECT_TRUE(HelpShown().contains(Utf8("сейчас это запятая: 0,029")));
    EXPECT_TRUE(HelpShown().contains(Utf8("универсальная газовая постоянная R = 8,31 Дж/(моль·К)")));
    WaitUntilActive(Help());
    QTest::keyClick(Help()->findChild<QTextBrowser*>(), Qt::Key_Escape);
    EXPECT_EQ(Help(), nullptr);

    // With a result F1 stays "Как найдено", which leads on to the help.
    ActivateForm();
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    ASSERT_NE(Steps(), nullptr);
    EXPECT_EQ(Help(), nullptr);
    QTest::mouseClick(Steps()->findChild<QPushButton*>(QStringLiteral("HelpButton")), Qt::LeftButton);
    WaitUntilActive(Help());
    QTest::keyClick(Help()->findChild<QTextBrowser*>(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Help(), nullptr);
    ASSERT_NE(Steps(), nullptr) << "closing the help leaves the steps open";
    Steps()->activateWindow();
    WaitUntilActive(Steps());
    QTest::keyClick(Steps()->findChild<QPlainTextEdit*>(), Qt::Key_F1);
    EXPECT_NE(Help(), nullptr);
}

TEST_F(ResultActions, StepsWindowClosesWithEscapeAndCtrlW)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    const auto texts = Texts();
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL | Qt::Key_W)}) {
        ActivateForm();
        PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
        ASSERT_NE(Steps(), nullptr);
        WaitUntilActive(Steps());
        QTest::keyClick(Steps()->findChild<QPlainTextEdit*>(), key.key(), key.keyboardModifiers());
        EXPECT_EQ(Steps(), nullptr) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(form_->isVisible());
    }
    EXPECT_EQ(Texts(), texts);
    EXPECT_EQ(form_->Label1->text(), MassSentence);
}

TEST_F(ResultActions, StepsWindowFitsItsLinesWhenTheyChange)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    ASSERT_NE(Steps(), nullptr);
    EXPECT_TRUE(ShowsAllItsLines());
    const QSize chain = Steps()->size();

    ActivateForm();
    Edit(1)->setText(QStringLiteral("2"));
    Click(form_->Button1);
    QTest::qWait(10);
    ASSERT_EQ(StepsShown().size(), 1);
    EXPECT_TRUE(ShowsAllItsLines());
    EXPECT_LT(Steps()->height(), chain.height());
    EXPECT_LT(Steps()->width(), chain.width());
    EXPECT_TRUE(Steps()->screen()->availableGeometry().contains(Steps()->geometry()));

    ActivateForm();
    Edit(1)->setText(QStringLiteral("0"));
    Click(form_->Button1);
    QTest::qWait(10);
    EXPECT_EQ(StepsShown(), MassSteps);
    EXPECT_TRUE(ShowsAllItsLines());
    EXPECT_EQ(Steps()->size(), chain);
}

// A locale changed on the desktop changes the mark of the next result; the
// open windows take it at once, the shown sentence stays as it was.
TEST_F(ResultActions, OpenWindowsFollowALocaleChange)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    ASSERT_EQ(StepsShown(), MassSteps);
    ASSERT_TRUE(RightClickResult([](QMenu& menu) { ChooseFromMenu(menu, Utf8("Справка")); }));
    ASSERT_TRUE(HelpShown().contains(Utf8("запятая")));

    QLocale::setDefault(QLocale::c());
    QEvent changed(QEvent::LocaleChange);
    QApplication::sendEvent(form_.get(), &changed);

    ASSERT_EQ(form_->DecimalMark(), U'.');
    QStringList withFullStops = MassSteps;
    withFullStops.replaceInStrings(QRegularExpression(QStringLiteral("(\\d),(\\d)")), QStringLiteral("\\1.\\2"));
    ASSERT_NE(withFullStops, MassSteps);
    EXPECT_EQ(StepsShown(), withFullStops);
    EXPECT_TRUE(HelpShown().contains(Utf8("сейчас это точка: 0.029")));
    EXPECT_EQ(form_->Label1->text(), MassSentence);
}

// The «Задача» window from the menu or by Ctrl+N from a field: one window,
// beside the main one where there is room, closed by Esc with its text kept
// for the next time; the main window untouched throughout.
TEST_F(ResultActions, ProblemWindowFromTheMenuAndByCtrlN)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    const auto texts = Texts();
    const auto problem = [this]() -> TProblemWindow* {
        const QList<TProblemWindow*> windows = form_->findChildren<TProblemWindow*>();
        EXPECT_LE(windows.size(), 1);
        return windows.isEmpty() || !windows.front()->isVisible() ? nullptr : windows.front();
    };
    ASSERT_EQ(problem(), nullptr);

    ASSERT_TRUE(RightClickResult([](QMenu& menu) { ChooseFromMenu(menu, Utf8("Задача по условию…")); }));
    ASSERT_NE(problem(), nullptr);
    EXPECT_EQ(problem()->windowTitle(), Utf8("Задача"));
    EXPECT_EQ(problem()->windowModality(), Qt::NonModal);
    WaitUntilActive(problem());
    const QRect main = form_->frameGeometry();
    const QRect screen = form_->screen()->availableGeometry();
    if (screen.right() - main.right() - TSideWindow::Gap >= TSideWindow::SmallestBesideWidth) {
        EXPECT_FALSE(problem()->frameGeometry().intersects(main));
    }
    EXPECT_TRUE(screen.contains(problem()->geometry()));
    auto* const text = problem()->findChild<QPlainTextEdit*>();
    EXPECT_EQ(QApplication::focusWidget(), text);
    text->setPlainText(Utf8("m = 16 г"));
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(problem(), nullptr);

    ActivateForm();
    PressOnEdit6(Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(problem(), nullptr);
    EXPECT_EQ(problem()->findChild<QPlainTextEdit*>()->toPlainText(), Utf8("m = 16 г"));
    EXPECT_EQ(Texts(), texts);
    EXPECT_EQ(form_->Label1->text(), MassSentence);
}

// Beside the main window, not over its fields: on its right, or on its left
// when it stands near the screen's right edge. A screen too narrow for that
// (the default test screen of 800 pixels) still shows the whole list.
TEST_F(ResultActions, StepsWindowOpensBesideTheMainWindow)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    const QRect screen = form_->screen()->availableGeometry();
    for (const bool nearTheRightEdge : {false, true}) {
        if (nearTheRightEdge) {
            form_->move(screen.right() + 1 - form_->frameGeometry().width() - 10, form_->y());
            ActivateForm();
        }
        PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
        ASSERT_NE(Steps(), nullptr);
        QTest::qWait(10);
        const QRect main = form_->frameGeometry();
        const QRect steps = Steps()->frameGeometry();
        const int room = nearTheRightEdge ? main.left() - screen.left() : screen.right() - main.right();
        if (room - TSideWindow::Gap >= TSideWindow::SmallestBesideWidth) {
            EXPECT_FALSE(steps.intersects(main)) << nearTheRightEdge;
            EXPECT_EQ(nearTheRightEdge ? main.left() - steps.right() : steps.left() - main.right(),
                      TSideWindow::Gap + 1)
                << nearTheRightEdge;
            EXPECT_EQ(steps.top(), main.top());
        }
        EXPECT_TRUE(screen.contains(Steps()->geometry())) << nearTheRightEdge;
        EXPECT_TRUE(ShowsAllItsLines() || steps.width() < Steps()->sizeHint().width()) << nearTheRightEdge;
        Steps()->close();
    }
}

// The same with a small window for the main one, so that both sides are
// tried on any test screen.
TEST(StepsWindowPlacement, OpensBesideItsOwner)
{
    QWidget owner;
    owner.resize(200, 150);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool onTheLeftOfTheScreen : {true, false}) {
        const int left = onTheLeftOfTheScreen ? screen.left() + 20 : screen.right() - 230;
        owner.move(left, screen.top() + 40);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

        auto* const steps = new TStepsWindow(&owner);
        steps->SetLines(MassSteps);
        steps->Present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(steps));
        const QRect mine = steps->frameGeometry();
        const QRect theirs = owner.frameGeometry();
        EXPECT_FALSE(mine.intersects(theirs)) << onTheLeftOfTheScreen;
        if (onTheLeftOfTheScreen) {
            EXPECT_EQ(mine.left(), theirs.right() + 1 + TSideWindow::Gap);
        } else {
            EXPECT_EQ(theirs.left() - mine.right(), TSideWindow::Gap + 1);
        }
        EXPECT_EQ(mine.top(), theirs.top());
        EXPECT_TRUE(screen.contains(mine));
        delete steps;
    }
}

}  // namespace
