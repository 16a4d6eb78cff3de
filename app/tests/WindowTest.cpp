// The real window, driven the way a user drives it: by keys and clicks.
#include "Arithmetic.h"
#include "BoxWatcher.h"
#include "SolveCommands.h"
#include "Unit1.h"
#include "WindowState.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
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
#include <vector>

namespace {

struct ExpectedControl {
    const char* name;
    QRect geometry;  // in the client area
    const char* caption;
    int tabOrder;  // -1: no focus
};

// The window's layout, in creation order.
const ExpectedControl Layout[] = {
    {"Label1", {259, 448, 21, 13}, "", -1},
    {"Label2", {368, 384, 45, 13}, "дельта T", -1},
    {"Label3", {208, 384, 45, 13}, "дельта V", -1},
    {"Label4", {304, 424, 46, 13}, "дельта U", -1},
    {"Button1", {0, 8, 75, 25}, "масса", 0},
    {"Button2", {472, 8, 97, 25}, "молярная масса", 1},
    {"Button3", {0, 48, 121, 25}, "относительная масса", 2},
    {"Edit1", {160, 8, 41, 21}, "", 3},
    {"Edit2", {352, 8, 41, 21}, "", 4},
    {"Edit3", {160, 48, 41, 21}, "", 5},
    {"Edit4", {352, 48, 41, 21}, "", 6},
    {"Button6", {440, 48, 129, 25}, "колличество вещества", 7},
    {"Button4", {0, 128, 73, 25}, "давление", 8},
    {"Edit5", {160, 88, 41, 21}, "", 9},
    {"Button5", {-8, 88, 65, 25}, "объем", 10},
    {"Button7", {496, 88, 75, 25}, "температура", 11},
    {"Edit6", {352, 88, 41, 21}, "", 12},
    {"Edit7", {160, 128, 41, 21}, "", 13},
    {"Button8", {480, 128, 89, 25}, "концентрация", 14},
    {"Edit8", {352, 128, 41, 21}, "", 15},
    {"Button9", {0, 168, 121, 25}, "масса одной частицы", 16},
    {"Edit9", {160, 168, 41, 21}, "", 17},
    {"Button10", {480, 168, 89, 25}, "число молекул", 18},
    {"Edit10", {352, 168, 41, 21}, "", 19},
    {"Button11", {0, 208, 65, 25}, "плотность", 20},
    {"Edit11", {160, 208, 41, 21}, "", 21},
    {"Button12", {400, 208, 169, 25}, "энергия кинетическая средняя", 22},
    {"Edit12", {352, 208, 41, 21}, "", 23},
    {"Button13", {0, 248, 161, 25}, "скорость в квадрате средняя", 24},
    {"Edit13", {160, 248, 41, 21}, "", 25},
    {"Button14", {408, 248, 161, 25}, "энергетическая температура", 26},
    {"Edit14", {352, 248, 41, 21}, "", 27},
    {"CheckBox1", {208, 8, 17, 17}, "", 28},
    {"CheckBox2", {208, 48, 17, 17}, "", 29},
    {"CheckBox3", {208, 88, 17, 17}, "", 30},
    {"CheckBox4", {208, 128, 17, 17}, "", 31},
    {"CheckBox5", {208, 168, 17, 17}, "", 32},
    {"CheckBox6", {208, 208, 17, 17}, "", 33},
    {"CheckBox7", {208, 248, 17, 17}, "", 34},
    {"CheckBox8", {336, 8, 17, 17}, "", 35},
    {"CheckBox9", {336, 48, 17, 17}, "", 36},
    {"CheckBox10", {336, 88, 17, 17}, "CheckBox10", 37},
    {"CheckBox11", {336, 128, 17, 17}, "CheckBox11", 38},
    {"CheckBox12", {336, 168, 17, 17}, "CheckBox12", 39},
    {"CheckBox13", {336, 208, 17, 17}, "CheckBox13", 40},
    {"CheckBox14", {336, 248, 17, 17}, "CheckBox14", 41},
    {"Button15", {248, 8, 67, 25}, "первый шаг", 42},
    {"Button16", {0, 280, 73, 25}, "работа газа", 43},
    {"Button17", {456, 280, 113, 25}, "внутренняя энергия", 44},
    {"Edit15", {160, 280, 41, 21}, "", 45},
    {"Edit16", {352, 280, 41, 21}, "", 46},
    {"CheckBox15", {208, 280, 17, 17}, "", 47},
    {"CheckBox16", {336, 280, 17, 17}, "CheckBox16", 48},
    {"CheckBox17", {264, 344, 73, 17}, "m=coust", 49},
    {"CheckBox18", {352, 344, 73, 17}, "p=coust", 50},
    {"Edit17", {320, 376, 41, 21}, "", 51},
    {"Edit18", {160, 376, 41, 21}, "", 52},
    {"CheckBox19", {144, 376, 17, 17}, "CheckBox19", 53},
    {"CheckBox20", {304, 376, 17, 17}, "CheckBox20", 54},
    {"Button18", {0, 320, 121, 25}, "колличество теплоты", 55},
    {"Edit19", {256, 416, 41, 21}, "", 56},
    {"CheckBox21", {240, 416, 17, 17}, "CheckBox21", 57},
    {"Edit20", {160, 320, 41, 21}, "", 58},
    {"CheckBox22", {208, 320, 17, 17}, "CheckBox22", 59},
};

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString KindOf(const QString& name)
{
    for (const char* kind : {"Button", "Edit", "CheckBox", "Label"}) {
        if (name.startsWith(QLatin1String(kind))) {
            return QLatin1String(kind);
        }
    }
    return {};
}

class WindowTest : public TShownWindowTest {
protected:
    QWidget* Control(const QString& name) const { return form_->findChild<QWidget*>(name); }

    void FillAll(const QString& text) const
    {
        for (int n = 1; n <= 20; ++n) {
            Edit(n)->setText(text);
        }
    }
};

TEST_F(WindowTest, CaptionPlaceSizeFontAndIcon)
{
    EXPECT_EQ(form_->windowTitle(), Utf8("физика"));
    EXPECT_EQ(form_->frameGeometry(), QRect(99, 89, 594, 498));

    EXPECT_EQ(form_->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form_->font().pixelSize(), 11);
    EXPECT_FALSE(form_->font().bold());
    EXPECT_FALSE(form_->font().italic());
    // Whatever face stands in, it keeps the size: 11 pixels, 13 a line.
    EXPECT_EQ(QFontInfo(form_->font()).pixelSize(), 11);
    EXPECT_EQ(QFontMetrics(form_->font()).height(), 13);
    // Every control draws with the window's font.
    for (const ExpectedControl& c : Layout) {
        EXPECT_EQ(Control(Utf8(c.name))->font(), form_->font()) << c.name;
    }

    const QImage icon = form_->windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_FALSE(icon.hasAlphaChannel());
}

TEST_F(WindowTest, ControlsFollowTheLayoutTable)
{
    const QWidget* client = form_->Label1->parentWidget();
    std::vector<QString> created;
    for (const QObject* child : client->children()) {
        if (child->isWidgetType()) {
            created.push_back(child->objectName());
        }
    }
    std::vector<QString> expectedOrder;
    for (const ExpectedControl& c : Layout) {
        expectedOrder.push_back(Utf8(c.name));
    }
    EXPECT_EQ(created, expectedOrder) << "creation order";

    for (const ExpectedControl& c : Layout) {
        const QString name = Utf8(c.name);
        QWidget* const w = Control(name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget(), client) << c.name;
        const QString kind = KindOf(name);
        QString caption;
        if (kind == QLatin1String("Button")) {
            ASSERT_TRUE(w->inherits("QPushButton")) << c.name;
            caption = static_cast<QPushButton*>(w)->text();
        } else if (kind == QLatin1String("Edit")) {
            ASSERT_TRUE(w->inherits("QLineEdit")) << c.name;
            caption = static_cast<QLineEdit*>(w)->text();
        } else if (kind == QLatin1String("CheckBox")) {
            ASSERT_TRUE(w->inherits("QCheckBox")) << c.name;
            caption = static_cast<QCheckBox*>(w)->text();
            EXPECT_FALSE(static_cast<QCheckBox*>(w)->isTristate()) << c.name;
        } else {
            ASSERT_TRUE(w->inherits("QLabel")) << c.name;
            caption = static_cast<QLabel*>(w)->text();
        }
        EXPECT_EQ(caption, Utf8(c.caption)) << c.name;

        if (kind == QLatin1String("Label")) {
            // Labels keep their corner and fit their text.
            EXPECT_EQ(w->pos(), c.geometry.topLeft()) << c.name;
            if (!caption.isEmpty()) {
                EXPECT_EQ(w->size(), w->sizeHint()) << c.name;
            } else {
                EXPECT_EQ(w->size(), c.geometry.size()) << c.name;
            }
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << c.name;
        } else {
            EXPECT_EQ(w->geometry(), c.geometry) << c.name;
            EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus) << c.name;
        }
    }
}

TEST_F(WindowTest, MembersAreTheNamedControls)
{
#define MEMBER(name)                                                                                                   \
    std::pair<const char*, QWidget*> { #name, form_->name }
    const std::pair<const char*, QWidget*> members[] = {
        MEMBER(Button1),    MEMBER(Button2),    MEMBER(Button3),    MEMBER(Edit1),      MEMBER(Edit2),
        MEMBER(Edit3),      MEMBER(Edit4),      MEMBER(Button6),    MEMBER(Button4),    MEMBER(Edit5),
        MEMBER(Button5),    MEMBER(Button7),    MEMBER(Edit6),      MEMBER(Edit7),      MEMBER(Button8),
        MEMBER(Edit8),      MEMBER(Button9),    MEMBER(Edit9),      MEMBER(Button10),   MEMBER(Edit10),
        MEMBER(Button11),   MEMBER(Edit11),     MEMBER(Button12),   MEMBER(Edit12),     MEMBER(Button13),
        MEMBER(Edit13),     MEMBER(Button14),   MEMBER(Edit14),     MEMBER(Label1),     MEMBER(CheckBox1),
        MEMBER(CheckBox2),  MEMBER(CheckBox3),  MEMBER(CheckBox4),  MEMBER(CheckBox5),  MEMBER(CheckBox6),
        MEMBER(CheckBox7),  MEMBER(CheckBox8),  MEMBER(CheckBox9),  MEMBER(CheckBox10), MEMBER(CheckBox11),
        MEMBER(CheckBox12), MEMBER(CheckBox13), MEMBER(CheckBox14), MEMBER(Button15),   MEMBER(Button16),
        MEMBER(Button17),   MEMBER(Edit15),     MEMBER(Edit16),     MEMBER(CheckBox15), MEMBER(CheckBox16),
        MEMBER(CheckBox17), MEMBER(CheckBox18), MEMBER(Edit17),     MEMBER(Label2),     MEMBER(Edit18),
        MEMBER(Label3),     MEMBER(CheckBox19), MEMBER(CheckBox20), MEMBER(Button18),   MEMBER(Edit19),
        MEMBER(CheckBox21), MEMBER(Label4),     MEMBER(Edit20),     MEMBER(CheckBox22),
    };
#undef MEMBER
    for (const auto& [name, widget] : members) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->objectName(), QLatin1String(name));
    }
}

// The captions must show whole in the font the platform actually gives.
TEST_F(WindowTest, EveryCaptionShowsWhole)
{
    for (const ExpectedControl& c : Layout) {
        const QString caption = Utf8(c.caption);
        QWidget* const w = Control(Utf8(c.name));
        if (caption.isEmpty() || caption.startsWith(QLatin1String("CheckBox"))) {
            continue;  // those captions are meant to lie beyond their narrow box
        }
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
        EXPECT_LE(textWidth, room) << c.name << ": " << caption.toStdString();
    }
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
    // Scrolled to the end, the farthest controls come into view: Button7 on
    // the right, Label1 at the bottom.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QRect view = area->viewport()->rect();
    const auto shown = [&](const QString& name) {
        QWidget* const control = Control(name);
        return QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    };
    EXPECT_LE(shown(QStringLiteral("Button7")).right(), view.right());
    EXPECT_GE(shown(QStringLiteral("Button7")).left(), view.left());
    EXPECT_LE(shown(QStringLiteral("Label1")).bottom(), view.bottom());
    EXPECT_GE(shown(QStringLiteral("Label1")).top(), view.top());

    // Tabbing to a control out of view scrolls it into view.
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    form_->Edit20->setFocus();
    QTest::keyClick(form_->Edit20, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form_->CheckBox22);
    EXPECT_TRUE(view.contains(shown(QStringLiteral("CheckBox22"))));

    form_->resize(594, 498);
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

    const QWidget* client = form_->Label1->parentWidget();
    ASSERT_GT(form_->Label1->geometry().right(), 571) << "the sentence reaches past Button7";
    EXPECT_EQ(client->width(), form_->Label1->geometry().right() + 1);
    QTest::qWait(20);
    EXPECT_TRUE(form_->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
}

TEST_F(WindowTest, StartsEmptyWithFocusOnButton1)
{
    for (int n = 1; n <= 20; ++n) {
        EXPECT_TRUE(Edit(n)->text().isEmpty()) << n;
    }
    for (int n = 1; n <= 22; ++n) {
        EXPECT_FALSE(Box(n)->isChecked()) << n;
    }
    EXPECT_TRUE(Result().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form_->Button1);
}

TEST_F(WindowTest, TabWalksTheSixtyControlsInOrder)
{
    std::vector<const ExpectedControl*> byTab;
    for (const ExpectedControl& c : Layout) {
        if (c.tabOrder >= 0) {
            byTab.push_back(&c);
        }
    }
    std::sort(byTab.begin(), byTab.end(),
              [](const ExpectedControl* a, const ExpectedControl* b) { return a->tabOrder < b->tabOrder; });
    ASSERT_EQ(byTab.size(), 60u);

    std::vector<QString> expected;
    std::vector<QString> walked;
    for (const ExpectedControl* c : byTab) {
        expected.push_back(Utf8(c->name));
        walked.push_back(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(QApplication::focusWidget(), form_->Button1) << "wraps round";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form_->CheckBox22);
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
    for (int button = 1; button <= 18; ++button) {
        if (button == 15) {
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
        EXPECT_EQ(form_->Label1->pos(), QPoint(259, 448));
    }
    form_->CheckBox1->setChecked(true);
    QTest::mouseClick(form_->Button15, Qt::LeftButton);
    EXPECT_EQ(Result(), sentences.back()) << "the first step leaves the result alone";

    EXPECT_TRUE(watcher.Boxes().empty());
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(Edit(n)->text(), QStringLiteral("0")) << n;
    }
}

TEST_F(WindowTest, AfterAnErrorEverythingIsAsBefore)
{
    FillAll(QStringLiteral("0"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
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

// Each marker stands beside its field; the test pairs them by place.
struct MarkerCase {
    int marker;
    int edit;
};

constexpr MarkerCase MarkerBeside[] = {
    {1, 1},  {2, 3},   {3, 5},   {4, 7},   {5, 9},   {6, 11},  {7, 13},  {8, 2},   {9, 4},   {10, 6},
    {11, 8}, {12, 10}, {13, 12}, {14, 14}, {15, 15}, {16, 16}, {19, 18}, {20, 17}, {21, 19}, {22, 20},
};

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
        for (int n = 1; n <= 20; ++n) {
            Edit(n)->setText(texts[n % 3]);
        }
        for (int n = 1; n <= 22; ++n) {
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
};

TEST_F(FirstStepTest, EachMarkerZeroesTheFieldBesideIt)
{
    for (const MarkerCase& pair : MarkerBeside) {
        // Beside it: the same row, just left or right of the field.
        const QRect marker = Box(pair.marker)->geometry();
        const QRect field = Edit(pair.edit)->geometry();
        EXPECT_EQ(marker.top(), field.top()) << pair.marker;
        EXPECT_TRUE(std::abs(marker.left() - field.right()) < 16 || std::abs(field.left() - marker.right()) < 16)
            << pair.marker;

        Prepare();
        ExpectFirstStep({pair.marker}, {pair.edit});
    }
}

TEST_F(FirstStepTest, NothingTicked) { ExpectFirstStep({}, {}); }

TEST_F(FirstStepTest, OnlyTheTwoConditionBoxesTicked) { ExpectFirstStep({17, 18}, {}); }

TEST_F(FirstStepTest, AllMarkersTicked)
{
    std::vector<int> markers;
    std::vector<int> edits;
    for (const MarkerCase& pair : MarkerBeside) {
        markers.push_back(pair.marker);
        edits.push_back(pair.edit);
    }
    ExpectFirstStep(markers, edits);
}

TEST_F(FirstStepTest, PressedTwiceGivesTheSameWindow)
{
    ExpectFirstStep({20, 19, 4}, {17, 18, 7});
    const TWindowState once = State();
    QTest::mouseClick(form_->Button15, Qt::LeftButton);
    EXPECT_TRUE(State() == once);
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
