// What the result line offers: its sentence copied, and the steps that led
// to it, through the context menu, the keyboard and the tool tip.
#include "BoxWatcher.h"
#include "StepsWindow.h"
#include "Unit1.h"

#include <QAction>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QStringList Utf8Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines) {
        out.push_back(Utf8(line));
    }
    return out;
}

// m needs all four sweeps; only five of the rules that fire lead to it.
// The numbers were checked against the same formulas evaluated in 80-bit
// extended arithmetic, rounded to double after each rule.
const QStringList MassSteps = Utf8Lines({
    "Дано: M = 0,03 кг/моль, T = 300 К, ρ = 1,2 кг/м³, ΔT = 10 К, ΔV = 0,01 м³, p = const",
    "1. масса одной молекулы m0 = M / NA = 0,03 / 6,02E23 = 4,98338870431894E-26 кг",
    "2. концентрация n = ρ / m0 = 1,2 / 4,98338870431894E-26 = 2,408E25 м⁻³",
    "3. давление p = (k · n) · T = (1,38E-23 · 2,408E25) · 300 = 99691,2 Па",
    "4. работа газа A = p · ΔV = 99691,2 · 0,01 = 996,912 Дж",
    "5. масса m = (A / (R · ΔT)) · M = (996,912 / (8,31 · 10)) · 0,03 = 0,359896028880866 кг",
    "Ответ: масса m = 0,359896028880866 кг",
    "Постоянные: NA = 6,02E23 моль⁻¹, R = 8,31 Дж/(моль·К), k = 1,38E-23 Дж/К",
});

const QStringList MassFormulas = Utf8Lines({
    "m0 = M / NA",
    "n = ρ / m0",
    "p = (k · n) · T",
    "A = p · ΔV",
    "m = (A / (R · ΔT)) · M",
});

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

    QLineEdit* Edit(int n) const { return form_->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)); }

    std::array<QString, 20> Texts() const
    {
        std::array<QString, 20> texts;
        for (int n = 1; n <= 20; ++n) {
            texts[static_cast<std::size_t>(n - 1)] = Edit(n)->text();
        }
        return texts;
    }

    // The problem that needs all four sweeps: M, T, ρ, ΔT and ΔV given at
    // constant pressure, the mass asked for.
    void TypeFourSweepProblem() const
    {
        for (int n = 1; n <= 20; ++n) {
            Edit(n)->setText(QStringLiteral("0"));
        }
        Edit(2)->setText(QStringLiteral("0,03"));
        Edit(6)->setText(QStringLiteral("300"));
        Edit(11)->setText(QStringLiteral("1,2"));
        Edit(17)->setText(QStringLiteral("10"));
        Edit(18)->setText(QStringLiteral("0,01"));
        form_->CheckBox18->setChecked(true);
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

    std::unique_ptr<TForm1> form_;
};

TEST_F(ResultActions, RightClickOffersBothActionsWithTheirShortcuts)
{
    TypeFourSweepProblem();
    Click(form_->Button1);

    QStringList texts;
    std::vector<QKeySequence> keys;
    ASSERT_TRUE(RightClickResult([&](QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            texts.push_back(action->text());
            keys.push_back(action->shortcut());
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
            EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << action->text().toStdString();
        }
        QTest::keyClick(&menu, Qt::Key_Escape);
    }));
    EXPECT_EQ(texts, Utf8Lines({"Скопировать", "Как найдено"}));
    EXPECT_EQ(keys,
              (std::vector<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QKeySequence(Qt::Key_F1)}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(Steps(), nullptr);
}

TEST_F(ResultActions, CopyPutsExactlyTheSentenceOnTheClipboard)
{
    TypeFourSweepProblem();
    Click(form_->Button1);
    const auto texts = Texts();

    ASSERT_TRUE(RightClickResult([](QMenu& menu) { ChooseFromMenu(menu, Utf8("Скопировать")); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Utf8("масса равна 0,359896028880866кг"));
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
    EXPECT_EQ(StepsShown(), Utf8Lines({
                                "Дано: M = 0,03 кг/моль, T = 300 К, ρ = 1,2 кг/м³",
                                "1. масса одной молекулы m0 = M / NA = 0,03 / 6,02E23 = 4,98338870431894E-26 кг",
                                "2. концентрация n = ρ / m0 = 1,2 / 4,98338870431894E-26 = 2,408E25 м⁻³",
                                "3. давление p = (k · n) · T = (1,38E-23 · 2,408E25) · 300 = 99691,2 Па",
                                "Ответ: давление p = 99691,2 Па",
                                "Постоянные: NA = 6,02E23 моль⁻¹, k = 1,38E-23 Дж/К",
                            }));
}

TEST_F(ResultActions, BeforeAnyResultNothingIsOffered)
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

    int offered = 0;
    ASSERT_TRUE(RightClickResult([&](QMenu& menu) {
        for (QAction* const action : menu.actions()) {
            offered += action->isEnabled() ? 1 : 0;
        }
        ChooseFromMenu(menu, Utf8("Как найдено"));
    }));
    EXPECT_EQ(offered, 0);
    PressOnEdit6(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    PressOnEdit6(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(Steps(), nullptr);
    EXPECT_EQ(ToolTipOfResult(), QString());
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

// Nothing of this joins the window: the client keeps its 64 controls and
// Tab still walks the same 60, with the menu used and the list open.
TEST_F(ResultActions, TheWindowKeepsItsControlsAndTabChain)
{
    const auto walk = [this] {
        form_->Button1->setFocus();
        QWidgetList walked;
        for (int i = 0; i < 60; ++i) {
            walked.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), form_->Button1) << "wraps round after 60";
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

}  // namespace
