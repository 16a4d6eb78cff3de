// The real window, driven the way a user drives it: by keys and clicks. What
// it should show comes from the window's description; the tests check what
// the shown widgets make of it.
#include "Window.h"
#include "Arithmetic.h"
#include "BoxWatcher.h"
#include "SolveCases.h"
#include "SolveCommands.h"
#include "Unit1.h"
#include "WindowState.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The markers carrying their own names: the caption lies beyond the 17-pixel
// box and is never seen.
bool CaptionUnseen(const TControl& row) { return row.kind == TControlKind::CheckBox && row.caption == row.name; }

class WindowTest : public TShownWindowTest {
protected:
    QWidget* Control(const TControl& row) const { return form_->findChild<QWidget*>(Utf8(row.name)); }
    QWidget* Control(const QString& name) const { return form_->findChild<QWidget*>(name); }

    void FillAll(const QString& text) const
    {
        for (int n = 1; n <= EditCount; ++n) {
            Edit(n)->setText(text);
        }
    }
};

TEST_F(WindowTest, CaptionPlaceSizeFontAndIcon)
{
    EXPECT_EQ(form_->windowTitle(), Utf8(WindowCaption));
    EXPECT_EQ(form_->frameGeometry(), QRect(WindowLeft, WindowTop, WindowWidth, WindowHeight));

    // The design font where it is installed, else its condensed stand-in.
    const bool designInstalled =
        QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive);
    EXPECT_EQ(form_->font().family(),
              designInstalled ? QStringLiteral("MS Sans Serif") : QStringLiteral("DejaVu Sans Condensed"));
    EXPECT_EQ(form_->font().pixelSize(), 11);
    EXPECT_FALSE(form_->font().bold());
    EXPECT_FALSE(form_->font().italic());
    // Whatever face stands in, it keeps the size: 11 pixels, 13 a line.
    EXPECT_EQ(QFontInfo(form_->font()).pixelSize(), 11);
    EXPECT_EQ(QFontMetrics(form_->font()).height(), 13);
    // Every control draws with the window's font.
    for (const TControl& row : Controls) {
        EXPECT_EQ(Control(row)->font(), form_->font()) << row.name;
    }

    const QImage icon = form_->windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_FALSE(icon.hasAlphaChannel());
    // The picture as Qt reads the resource by itself, pixel for pixel.
    EXPECT_EQ(icon, QImage(QStringLiteral(":/fizika.png")).convertToFormat(icon.format()));
}

// The window builds what its description says: every control in creation
// order, of its kind, where the description puts it in the client area.
TEST_F(WindowTest, ControlsStandWhereTheDescriptionPutsThem)
{
    const QWidget* client = form_->Label1->parentWidget();
    std::vector<QString> created;
    for (const QObject* child : client->children()) {
        if (child->isWidgetType()) {
            created.push_back(child->objectName());
        }
    }
    std::vector<QString> described;
    for (const TControl& row : Controls) {
        described.push_back(Utf8(row.name));
    }
    EXPECT_EQ(created, described) << "creation order";

    for (const TControl& row : Controls) {
        SCOPED_TRACE(std::string(row.name));
        QWidget* const w = Control(row);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), client);
        QString caption;
        switch (row.kind) {
        case TControlKind::Button:
            ASSERT_TRUE(w->inherits("QPushButton"));
            caption = static_cast<QPushButton*>(w)->text();
            break;
        case TControlKind::Edit:
            ASSERT_TRUE(w->inherits("QLineEdit"));
            caption = static_cast<QLineEdit*>(w)->text();
            break;
        case TControlKind::CheckBox:
            ASSERT_TRUE(w->inherits("QCheckBox"));
            caption = static_cast<QCheckBox*>(w)->text();
            EXPECT_FALSE(static_cast<QCheckBox*>(w)->isTristate());
            break;
        case TControlKind::Label:
            ASSERT_TRUE(w->inherits("QLabel"));
            caption = static_cast<QLabel*>(w)->text();
            break;
        }
        EXPECT_EQ(caption, Utf8(row.caption));

        // The window shows nothing above its controls, and unscrolled the
        // client's corner is the window's.
        EXPECT_EQ(w->mapTo(form_.get(), QPoint(0, 0)), QPoint(row.left, row.top));
        if (row.kind == TControlKind::Label && !caption.isEmpty()) {
            EXPECT_EQ(w->size(), w->sizeHint()) << "a label fits its text";
        } else {
            EXPECT_EQ(w->size(), QSize(row.width, row.height));
        }
        EXPECT_EQ(w->focusPolicy(), row.tabOrder < 0 ? Qt::NoFocus : Qt::StrongFocus);
    }
}

// Each member holds the control of its name.
TEST_F(WindowTest, MembersAreTheNamedControls)
{
#define FIZIKA_MEMBER_OF(name, ...) std::pair<const char*, QWidget*>{#name, form_->name},
    const std::pair<const char*, QWidget*> members[] = {FIZIKA_WINDOW_CONTROLS(FIZIKA_MEMBER_OF)};
#undef FIZIKA_MEMBER_OF
    std::vector<QWidget*> distinct;
    for (const auto& [name, widget] : members) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->objectName(), QLatin1String(name));
        distinct.push_back(widget);
    }
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
}

// The captions must show whole in the font the platform actually gives; a
// caption put on the wrong control would not fit it.
TEST_F(WindowTest, EveryCaptionShowsWhole)
{
    std::size_t measured = 0;
    for (const TControl& row : Controls) {
        if (row.caption.empty() || CaptionUnseen(row)) {
            continue;
        }
        QWidget* const w = Control(row);
        const QString caption = Utf8(row.caption);
        const int textWidth = w->fontMetrics().horizontalAdvance(caption);
        int room = w->width();
        if (auto* const button = qobject_cast<QPushButton*>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        } else if (auto* const box = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
        }
        EXPECT_LE(textWidth, room) << row.name << ": " << row.caption;
        ++measured;
    }
    // Every button, every label but the empty result line, and the two
    // condition boxes.
    EXPECT_EQ(measured, CountOf(TControlKind::Button) + CountOf(TControlKind::Label) - 1 + ConditionBoxes.size());
}

TEST_F(WindowTest, ScrollBarsAppearOnlyWhenTheWindowIsTooSmall)
{
    auto* const area = form_->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    form_->resize(300, 200);
    QTest::qWait(20);
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    // Scrolled to the end, the farthest controls come into view: the one
    // reaching furthest right, and the lowest.
    const auto reach = [](auto edge) {
        return std::max_element(Controls.begin(), Controls.end(),
                                [&](const TControl& a, const TControl& b) { return edge(a) < edge(b); });
    };
    const TControl& rightmost = *reach([](const TControl& c) { return c.left + c.width; });
    const TControl& lowest = *reach([](const TControl& c) { return c.top + c.height; });
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QRect view = area->viewport()->rect();
    const auto shown = [&](QWidget* control) {
        return QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    };
    EXPECT_LE(shown(Control(rightmost)).right(), view.right()) << rightmost.name;
    EXPECT_GE(shown(Control(rightmost)).left(), view.left()) << rightmost.name;
    EXPECT_LE(shown(Control(lowest)).bottom(), view.bottom()) << lowest.name;
    EXPECT_GE(shown(Control(lowest)).top(), view.top()) << lowest.name;

    // Tabbing to a control out of view scrolls it into view.
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    form_->Edit20->setFocus();
    QTest::keyClick(form_->Edit20, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form_->CheckBox22);
    EXPECT_TRUE(view.contains(shown(form_->CheckBox22)));

    form_->resize(WindowWidth, WindowHeight);
    QTest::qWait(20);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

TEST_F(WindowTest, ALongResultWidensTheScrollRange)
{
    FillAll(QStringLiteral("0"));
    Edit(12)->setText(QStringLiteral("-1.23456789012345e-300"));
    TBoxWatcher watcher;
    QTest::mouseClick(form_->Button12, Qt::LeftButton);
    ASSERT_TRUE(watcher.Boxes().empty());

    int farthest = 0;
    for (const TControl& row : Controls) {
        farthest = std::max(farthest, row.left + row.width);
    }
    const QWidget* client = form_->Label1->parentWidget();
    ASSERT_GT(form_->Label1->geometry().right() + 1, farthest) << "the sentence reaches past every other control";
    EXPECT_EQ(client->width(), form_->Label1->geometry().right() + 1);
    QTest::qWait(20);
    EXPECT_TRUE(form_->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
}

TEST_F(WindowTest, StartsEmptyWithFocusOnButton1)
{
    for (int n = 1; n <= EditCount; ++n) {
        EXPECT_TRUE(Edit(n)->text().isEmpty()) << n;
    }
    for (int n = 1; n <= CheckBoxCount; ++n) {
        EXPECT_FALSE(Box(n)->isChecked()) << n;
    }
    EXPECT_TRUE(Result().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form_->Button1);
}

// From Button1, Tab visits every control but the labels in the described
// tab order, and wraps round.
TEST_F(WindowTest, TabWalksEveryControlButTheLabelsInOrder)
{
    std::vector<const TControl*> byTab;
    for (const TControl& row : Controls) {
        if (row.tabOrder >= 0) {
            byTab.push_back(&row);
        }
    }
    std::sort(byTab.begin(), byTab.end(),
              [](const TControl* a, const TControl* b) { return a->tabOrder < b->tabOrder; });
    ASSERT_EQ(byTab.size(), TabStopCount);

    std::vector<QString> expected;
    std::vector<QString> walked;
    for (const TControl* row : byTab) {
        expected.push_back(Utf8(row->name));
        walked.push_back(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(QApplication::focusWidget(), form_->Button1) << "wraps round";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Control(*byTab.back()));
}

TEST_F(WindowTest, KeyboardFocusSelectsAFieldsTextAMouseClickDoesNot)
{
    Edit(1)->setText(QStringLiteral("300"));
    Edit(3)->setText(QStringLiteral("29"));

    form_->Button3->setFocus();
    QTest::keyClick(form_->Button3, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Edit(1));
    EXPECT_EQ(Edit(1)->selectedText(), QStringLiteral("300"));

    QTest::mouseClick(Edit(3), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), Edit(3));
    EXPECT_FALSE(Edit(3)->hasSelectedText());

    QTest::keyClick(Edit(3), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Edit(2));
    QTest::keyClick(Edit(2), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Edit(1));
    EXPECT_EQ(Edit(1)->selectedText(), QStringLiteral("300"));

    // Coming back to the window is keyboard focus too.
    QTest::mouseClick(Edit(3), Qt::LeftButton);
    ASSERT_FALSE(Edit(3)->hasSelectedText());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    ASSERT_EQ(QApplication::focusWidget(), Edit(3));
    EXPECT_EQ(Edit(3)->selectedText(), QStringLiteral("29"));
}

// Right after start every field is empty, so any solve command fails on
// Edit8, the first field it reads.
TEST_F(WindowTest, SpaceEnterAndReturnPressAFocusedButton)
{
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        ASSERT_EQ(QApplication::focusWidget(), form_->Button1);
        TBoxWatcher watcher;
        QTest::keyClick(form_->Button1, key);
        ASSERT_EQ(watcher.Boxes().size(), 1u) << key;
        const TSeenBox& box = watcher.Boxes().front();
        EXPECT_EQ(box.text, QStringLiteral("'' is not a valid floating point value.")) << key;
        EXPECT_EQ(box.title, QStringLiteral("Appwindow"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_TRUE(Result().isEmpty());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        EXPECT_EQ(QApplication::focusWidget(), form_->Button1) << key;
    }
}

TEST_F(WindowTest, NoButtonIsTheDefault)
{
    // Enter in a field would press a default button and show an error box.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        TBoxWatcher watcher;
        QTest::mouseClick(Edit(1), Qt::LeftButton);
        QTest::keyClick(Edit(1), key);
        QTest::qWait(20);
        EXPECT_TRUE(watcher.Boxes().empty()) << key;
    }
}

// With every field "0" no rule fires, and each solve button shows the
// sentence of its own command row for zero; those sentences all differ.
TEST_F(WindowTest, EachButtonRunsItsOwnCommand)
{
    FillAll(QStringLiteral("0"));
    std::vector<QString> sentences;
    TBoxWatcher watcher;
    for (int button = 1; button <= ButtonCount; ++button) {
        if (button == FirstStepButton) {
            continue;  // the first step, below
        }
        const QString expected =
            QString::fromStdString(ResultSentence(SolveCommandOf(button), TQuantityValues{}, U'.'));
        ASSERT_EQ(std::count(sentences.begin(), sentences.end(), expected), 0) << button;
        sentences.push_back(expected);

        form_->Label1->SetCaption(QStringLiteral("before"));
        QTest::mouseClick(Button(button), Qt::LeftButton);
        EXPECT_EQ(Result(), expected) << button;
        // The result line fits its sentence and stays where it is.
        EXPECT_EQ(form_->Label1->size(), form_->Label1->sizeHint()) << button;
        const TControl& line = *FindControl(TControlKind::Label, 1);
        EXPECT_EQ(form_->Label1->pos(), QPoint(line.left, line.top));
    }
    form_->CheckBox1->setChecked(true);
    QTest::mouseClick(form_->Button15, Qt::LeftButton);
    EXPECT_EQ(Result(), sentences.back()) << "the first step leaves the result alone";

    EXPECT_TRUE(watcher.Boxes().empty());
    for (int n = 1; n <= EditCount; ++n) {
        EXPECT_EQ(Edit(n)->text(), QStringLiteral("0")) << n;
    }
}

TEST_F(WindowTest, AfterAnErrorEverythingIsAsBefore)
{
    FillAll(QStringLiteral("0"));
    {
        // Watched: a box here, a field left empty say, fails the test at
        // once instead of waiting for a click until the timeout.
        TBoxWatcher watcher;
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        ASSERT_TRUE(watcher.Boxes().empty()) << ::testing::PrintToString(watcher.Boxes().front().text);
    }
    ASSERT_EQ(Result(), Utf8("масса равна 0кг"));

    Edit(1)->setText(QStringLiteral("abc"));
    Edit(8)->setText(QStringLiteral("xyz"));
    Edit(20)->setText(QStringLiteral("12,3.4"));
    form_->CheckBox3->setChecked(true);
    form_->CheckBox17->setChecked(true);
    form_->CheckBox18->setChecked(true);
    const TWindowState before = State();

    {
        TBoxWatcher watcher;
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        // Edit8 is read before Edit1.
        EXPECT_EQ(watcher.Boxes().front().text, QStringLiteral("'xyz' is not a valid floating point value."));
    }
    EXPECT_TRUE(State() == before);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(QApplication::focusWidget(), form_->Button4);

    // The next command starts afresh.
    FillAll(QStringLiteral("0"));
    Edit(7)->setText(QStringLiteral("100000"));
    TBoxWatcher watcher;
    QTest::mouseClick(form_->Button4, Qt::LeftButton);
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_EQ(Result(), Utf8("давление равно 100000паскалей"));
}

TEST_F(WindowTest, ArithmeticFaultIsShownAndTheModeReset)
{
    FillAll(QStringLiteral("0"));
    Edit(8)->setText(QStringLiteral("1e999"));
    const TWindowState before = State();
    // A unit left in another mode by whatever ran before must come back.
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    ASSERT_FALSE(InDefaultArithmeticMode());

    TBoxWatcher watcher;
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    const bool defaultMode = InDefaultArithmeticMode();
    ResetArithmeticMode();

    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes().front().text, QStringLiteral("Floating point overflow."));
    EXPECT_TRUE(defaultMode);
    EXPECT_TRUE(State() == before);
}

class DecimalMarkTest : public WindowTest {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(DecimalMarkTest, ReadAtStartAndOnLocaleChange)
{
    EXPECT_EQ(form_->DecimalMark(), U'.');

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TForm1 german;
    EXPECT_EQ(german.DecimalMark(), U',');

    // The window already open keeps its mark until the locale is announced.
    EXPECT_EQ(form_->DecimalMark(), U'.');
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form_.get(), &change);
    EXPECT_EQ(form_->DecimalMark(), U',');

    // The commands get it.
    FillAll(QStringLiteral("0"));
    Edit(1)->setText(QStringLiteral("2,5"));
    TBoxWatcher watcher;
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_EQ(Result(), Utf8("масса равна 2,5кг"));
}

class FirstStepTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Prepare();
    }

    void Prepare() const
    {
        // A number, text that is no number, and nothing: all are replaced.
        const QString texts[] = {QStringLiteral("300"), QStringLiteral("abc"), QString()};
        for (int n = 1; n <= EditCount; ++n) {
            Edit(n)->setText(texts[n % 3]);
        }
        for (int n = 1; n <= CheckBoxCount; ++n) {
            Box(n)->setChecked(false);
        }
        form_->Label1->SetCaption(Utf8("масса равна 5кг"));
    }

    // Ticks the boxes, presses "первый шаг", and checks that exactly the
    // given fields became "0" and nothing else changed.
    void ExpectFirstStep(const std::vector<int>& ticked, const std::vector<int>& zeroed)
    {
        for (int box : ticked) {
            Box(box)->setChecked(true);
        }
        TWindowState expected = State();
        for (int edit : zeroed) {
            expected.texts[static_cast<std::size_t>(edit - 1)] = QStringLiteral("0");
        }
        TBoxWatcher watcher;
        QTest::mouseClick(form_->Button15, Qt::LeftButton);
        EXPECT_TRUE(watcher.Boxes().empty());
        const TWindowState after = State();
        for (std::size_t i = 0; i < after.texts.size(); ++i) {
            EXPECT_EQ(after.texts[i], expected.texts[i]) << "Edit" << i + 1;
        }
        EXPECT_EQ(after.ticks, expected.ticks);
        EXPECT_EQ(after.result, expected.result);
    }

    // The check boxes with a field beside them.
    std::vector<int> Markers() const
    {
        std::vector<int> markers;
        for (int box = 1; box <= CheckBoxCount; ++box) {
            if (FieldBeside(*form_, box) != 0) {
                markers.push_back(box);
            }
        }
        return markers;
    }
};

// What the first step zeroes is what a user sees: the field beside each
// ticked marker, found here by the widgets' places alone. A marker paired
// with the wrong field zeroes a field it does not stand beside.
TEST_F(FirstStepTest, EachMarkerZeroesTheFieldBesideIt)
{
    std::vector<int> fields;
    for (const int marker : Markers()) {
        Prepare();
        ExpectFirstStep({marker}, {FieldBeside(*form_, marker)});
        fields.push_back(FieldBeside(*form_, marker));
    }
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(std::unique(fields.begin(), fields.end()), fields.end()) << "two markers beside one field";
    EXPECT_EQ(fields.size(), static_cast<std::size_t>(EditCount));
}

// The boxes with no field beside them are the two conditions, "m=coust" and
// "p=coust".
TEST_F(FirstStepTest, OnlyTheTwoConditionBoxesTicked)
{
    std::vector<int> conditions;
    for (int box = 1; box <= CheckBoxCount; ++box) {
        if (FieldBeside(*form_, box) == 0) {
            conditions.push_back(box);
        }
    }
    ASSERT_EQ(conditions, std::vector<int>(ConditionBoxes.begin(), ConditionBoxes.end()));
    ExpectFirstStep(conditions, {});
}

// The first steps every front end is held to, each pressed twice.
TEST_F(FirstStepTest, SharedCases)
{
    for (const TFirstStepCase& c : FirstStepCases()) {
        SCOPED_TRACE(c.name);
        Prepare();
        ExpectFirstStep(c.ticks, c.zeroed);
        const TWindowState once = State();
        QTest::mouseClick(form_->Button15, Qt::LeftButton);
        EXPECT_TRUE(State() == once) << "pressed twice";
    }
}

TEST_F(WindowTest, ClosingEndsTheProgramWithoutAQuestion)
{
    FillAll(QStringLiteral("300"));
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QApplication::quit();
    });
    watchdog.start(5000);
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    TBoxWatcher watcher;
    QApplication::exec();
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(watcher.Boxes().empty());
}

}  // namespace
