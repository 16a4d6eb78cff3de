// The solve commands as a user meets them: the shared problems typed into
// the real fields key by key, their boxes ticked by clicking, the button
// clicked, and the sentence read off Label1 or the error box read and
// dismissed. The tests after the table cover what a problem table cannot
// say: a walk through the error boxes, pasted text, the first step before
// a solve, and one window with "p=coust" ticked and unticked.
#include "BoxWatcher.h"
#include "SolveCases.h"
#include "SolveCommands.h"
#include "Unit1.h"
#include "Window.h"
#include "WindowPort.h"
#include "WindowState.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One real window, driven only by keys and clicks.
class TDrivenWindow {
public:
    TDrivenWindow() : form_(std::make_unique<TForm1>())
    {
        form_->show();
        form_->activateWindow();
        active_ = QTest::qWaitForWindowActive(form_.get());
    }

    bool Active() const noexcept { return active_; }
    const TForm1& Form() const noexcept { return *form_; }
    char32_t Mark() const noexcept { return form_->DecimalMark(); }

    QLineEdit* Edit(int n) const { return EditOf(*form_, n); }
    QCheckBox* Box(int n) const { return BoxOf(*form_, n); }
    QPushButton* Button(int n) const { return form_->findChild<QPushButton*>(QStringLiteral("Button%1").arg(n)); }
    QString Result() const { return form_->Label1->text(); }

    // Click into the field, select everything and type over it.
    void Type(int edit, const QString& text) const
    {
        QLineEdit* const field = Edit(edit);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keySequence(field, QKeySequence(QKeySequence::SelectAll));
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                // keyClicks only knows Latin-1 keys; a Cyrillic letter comes
                // as the text of an unnamed key, as an input method sends it.
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
        EXPECT_EQ(field->text(), text) << "typing into Edit" << edit;
    }

    void Click(int button) const { QTest::mouseClick(Button(button), Qt::LeftButton); }

    void Tick(int box, bool ticked) const
    {
        if (Box(box)->isChecked() != ticked) {
            QTest::mouseClick(Box(box), Qt::LeftButton);
        }
        EXPECT_EQ(Box(box)->isChecked(), ticked) << "clicking CheckBox" << box;
    }

    // Makes the fields and ticks those of wanted the way a user turns one
    // problem into the next: retyping only the fields that differ and
    // clicking only the boxes that do.
    void Enter(const TWindowState& wanted) const
    {
        for (int n = 1; n <= EditCount; ++n) {
            if (Edit(n)->text() != wanted.texts[static_cast<std::size_t>(n - 1)]) {
                Type(n, wanted.texts[static_cast<std::size_t>(n - 1)]);
            }
        }
        for (int n = 1; n <= CheckBoxCount; ++n) {
            Tick(n, wanted.Tick(n));
        }
    }

    TWindowState State() const { return StateOf(*form_); }

private:
    std::unique_ptr<TForm1> form_;
    bool active_ = false;
};

// The locale, and with it the decimal mark, of the windows made while it lives.
class TLocaleScope {
public:
    explicit TLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~TLocaleScope() { QLocale::setDefault(saved_); }
    TLocaleScope(const TLocaleScope&) = delete;
    TLocaleScope& operator=(const TLocaleScope&) = delete;

private:
    QLocale saved_;
};

bool Names(const TSolveCase& c, int edit)
{
    return std::any_of(c.fields.begin(), c.fields.end(), [edit](const auto& field) { return field.first == edit; });
}

// The fields and ticks of a case typed with mark, with boxes ticked as well.
TWindowState WindowOf(const TSolveCase& c, char32_t mark, const std::vector<int>& alsoTicked = {})
{
    TWindowState state;
    for (int n = 1; n <= EditCount; ++n) {
        state.Text(n) = Utf8(c.FieldText(n, mark));
    }
    for (const std::vector<int>* boxes : {&c.ticks, &alsoTicked}) {
        for (const int box : *boxes) {
            state.ticks.at(static_cast<std::size_t>(box - 1)) = true;
        }
    }
    return state;
}

std::string Name(const TSolveCase& c, int button) { return std::string(c.name) + ", Button" + std::to_string(button); }

struct TSetting {
    const char* name;
    QLocale::Language language;
    char32_t mark;
    bool markersTicked;  // every box but "p=coust" ticked throughout
};

// Names the CTest case.
void PrintTo(const TSetting& setting, std::ostream* out) { *out << setting.name; }

class SharedProblemsThroughTheWindow : public ::testing::TestWithParam<TSetting> {
protected:
    void SetUp() override
    {
        locale_.emplace(QLocale(GetParam().language));
        window_.emplace();
        ASSERT_TRUE(window_->Active());
        ASSERT_EQ(window_->Mark(), GetParam().mark);
        if (GetParam().markersTicked) {
            for (int box = 1; box <= CheckBoxCount; ++box) {
                if (box != PressureConstantBox) {
                    alsoTicked_.push_back(box);
                }
            }
        }
    }

    void TearDown() override
    {
        window_.reset();
        locale_.reset();
    }

    // Types the case, clicks each of its buttons and checks what the window
    // shows: its sentence with nothing else changed, or its error box with
    // nothing changed at all.
    void Run(const TSolveCase& c, const TBoxWatcher& watcher) const
    {
        const char32_t mark = GetParam().mark;
        const TDrivenWindow& window = *window_;
        TWindowState typed = WindowOf(c, mark, alsoTicked_);
        window.Enter(typed);
        typed.result = window.Result();
        ASSERT_EQ(window.State(), typed) << c.name << ": typing and ticking";

        for (const int button : c.Buttons()) {
            const std::size_t shown = watcher.Boxes().size();
            window.Click(button);
            if (c.IsError()) {
                ASSERT_EQ(watcher.Boxes().size(), shown + 1) << Name(c, button) << ": no error box";
                EXPECT_EQ(watcher.Boxes().back().text, Utf8(c.Typed(c.error, mark))) << Name(c, button);
                EXPECT_EQ(window.State(), typed) << Name(c, button) << ": the error changed the window";
            } else {
                EXPECT_EQ(watcher.Boxes().size(), shown) << Name(c, button) << ": an error box";
                TWindowState expected = typed;
                expected.result = Utf8(c.Typed(c.sentence, mark));
                EXPECT_EQ(window.State(), expected) << Name(c, button);
            }
        }
    }

    std::optional<TLocaleScope> locale_;
    std::optional<TDrivenWindow> window_;
    std::vector<int> alsoTicked_;
};

// One window for the whole table: a command keeps nothing from the one
// before it, and none writes a field or a box.
TEST_P(SharedProblemsThroughTheWindow, ShowTheirSentenceOrTheirError)
{
    // Answers that any arithmetic mode but the default one would change;
    // after every error box they must come out the same.
    std::vector<const TSolveCase*> afterAnError;
    for (const std::string_view name : {"m / 9 just below the half", "m / 7 further below the half",
                                        "a result that needs the full 64-bit significand"}) {
        afterAnError.push_back(&SolveCaseNamed(name));
    }

    TBoxWatcher watcher;
    int run = 0;
    for (const TSolveCase& c : SolveCases()) {
        if (!c.RunsWith(GetParam().mark)) {
            continue;
        }
        ++run;
        Run(c, watcher);
        if (HasFatalFailure()) {
            return;
        }
        if (c.IsError()) {
            for (const TSolveCase* next : afterAnError) {
                SCOPED_TRACE("after the error of " + std::string(c.name));
                Run(*next, watcher);
            }
        }
    }
    EXPECT_GT(run, 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, SharedProblemsThroughTheWindow,
                         ::testing::Values(TSetting{"CommaMark", QLocale::Russian, U',', false},
                                           TSetting{"FullStopMark", QLocale::C, U'.', false},
                                           TSetting{"MarkersAndMConstTicked", QLocale::Russian, U',', true}));

// The fields a command reads, in order, as the commands library asks a
// window for them.
class TReadRecorder final : public TWindowPort {
public:
    std::string EditText(int edit) const override
    {
        read.push_back(edit);
        return "0";
    }
    void SetEditText(int, std::string_view) override {}
    bool IsChecked(int) const override { return false; }
    void SetChecked(int, bool) override {}
    void SetResultCaption(std::string_view) override {}

    mutable std::vector<int> read;
};

// Every field bad at first, each named after itself; mending the one the box
// names brings up the next. The walk follows the order in which the command
// asks for the fields, and shows that each field it reads is the one the
// user typed into.
TEST(CommandErrorsThroughTheWindow, NameTheFieldsInReadOrder)
{
    const TLocaleScope locale(QLocale::c());
    TReadRecorder recorder;
    ReadQuantities(recorder, U'.');
    ASSERT_EQ(recorder.read.size(), static_cast<std::size_t>(EditCount));

    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    for (int n = 1; n <= EditCount; ++n) {
        window.Type(n, QStringLiteral("bad%1").arg(n));
    }
    TBoxWatcher watcher;
    for (const int edit : recorder.read) {
        const std::size_t shown = watcher.Boxes().size();
        window.Click(1);
        ASSERT_EQ(watcher.Boxes().size(), shown + 1) << "expected Edit" << edit << " to be named";
        EXPECT_EQ(watcher.Boxes().back().text,
                  QStringLiteral("'bad%1' is not a valid floating point value.").arg(edit));
        window.Type(edit, QStringLiteral("0"));
    }
    window.Click(1);
    EXPECT_EQ(watcher.Boxes().size(), recorder.read.size());
    EXPECT_EQ(window.Result(), Utf8("масса равна 0кг"));
}

// A pasted text may hold any character, a NUL or one beyond the field's
// usual length among them; the box quotes it whole.
TEST(CommandErrorsThroughTheWindow, QuoteAPastedTextWhole)
{
    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    for (int n = 1; n <= EditCount; ++n) {
        window.Edit(n)->setText(QStringLiteral("0"));
    }
    const QString withNul = QStringLiteral("1") + QChar(u'\0') + QStringLiteral("2");
    const QString longText = QString(40000, u'7') + QStringLiteral("x");
    for (const QString& text : {withNul, longText}) {
        window.Edit(8)->setText(text);
        ASSERT_EQ(window.Edit(8)->text(), text) << "the field cut the text";
        TBoxWatcher watcher;
        window.Click(1);
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(watcher.Boxes().back().text,
                  QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value."));
    }
}

// Only "p=coust" lets the work at constant pressure (p·ΔV, or νRΔT) count:
// the shared problems that differ in that tick alone, on one window, the
// box ticked and unticked again.
TEST(CommandsThroughTheWindow, ConstantPressureDecidesTheWork)
{
    const auto sorted = [](auto values) {
        std::sort(values.begin(), values.end());
        return values;
    };
    std::vector<std::pair<const TSolveCase*, const TSolveCase*>> pairs;  // ticked, unticked
    for (const TSolveCase& ticked : SolveCases()) {
        const auto box = std::find(ticked.ticks.begin(), ticked.ticks.end(), PressureConstantBox);
        if (ticked.IsError() || box == ticked.ticks.end()) {
            continue;
        }
        std::vector<int> without = ticked.ticks;
        without.erase(without.begin() + (box - ticked.ticks.begin()));
        for (const TSolveCase& unticked : SolveCases()) {
            if (!unticked.IsError() && unticked.button == ticked.button && unticked.onlyMark == ticked.onlyMark &&
                unticked.others == ticked.others && sorted(unticked.ticks) == sorted(without) &&
                sorted(unticked.fields) == sorted(ticked.fields)) {
                pairs.emplace_back(&ticked, &unticked);
            }
        }
    }
    ASSERT_FALSE(pairs.empty()) << "no shared problems differ only in p=coust";

    const TLocaleScope locale(QLocale(QLocale::Russian));
    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    const char32_t mark = window.Mark();
    TBoxWatcher watcher;
    for (const auto& [ticked, unticked] : pairs) {
        EXPECT_NE(ticked->sentence, unticked->sentence) << ticked->name << ": the tick shows nothing";
        window.Enter(WindowOf(*unticked, mark));
        for (const bool tick : {false, true, false}) {
            window.Tick(PressureConstantBox, tick);
            window.Click(ticked->button);
            const TSolveCase& shown = tick ? *ticked : *unticked;
            EXPECT_EQ(window.Result(), Utf8(shown.Typed(shown.sentence, mark))) << shown.name;
        }
    }
    EXPECT_TRUE(watcher.Boxes().empty());
}

// The way the program is meant to be used: mark what is not given, press
// "первый шаг", type the knowns into the fields left, solve. For each solve
// button, the shared problem of it that gives the most fields.
TEST(CommandsThroughTheWindow, FirstStepThenSolve)
{
    const TLocaleScope locale(QLocale::c());
    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    const char32_t mark = window.Mark();
    TBoxWatcher watcher;

    for (const TSolveCommand& command : SolveCommands) {
        const TSolveCase* problem = nullptr;
        for (const TSolveCase& c : SolveCases()) {
            if (c.button == command.button && !c.IsError() && c.ticks.empty() && c.others == "0" && c.RunsWith(mark) &&
                (problem == nullptr || c.fields.size() > problem->fields.size())) {
                problem = &c;
            }
        }
        ASSERT_NE(problem, nullptr) << "Button" << command.button;
        ASSERT_FALSE(problem->fields.empty()) << problem->name;
        SCOPED_TRACE(Name(*problem, command.button));

        // A new problem on an empty window. The markers are found by where
        // they stand: one zeroing another field would leave a field empty,
        // and the solve would fail on it.
        for (int n = 1; n <= EditCount; ++n) {
            window.Edit(n)->setText(QString());
        }
        for (int box = 1; box <= CheckBoxCount; ++box) {
            const int field = FieldBeside(window.Form(), box);
            window.Tick(box, field != 0 && !Names(*problem, field));
        }
        window.Click(FirstStepButton);
        for (int n = 1; n <= EditCount; ++n) {
            EXPECT_EQ(window.Edit(n)->text(), Names(*problem, n) ? QString() : QStringLiteral("0")) << "Edit" << n;
        }

        for (const auto& [edit, text] : problem->fields) {
            window.Type(edit, Utf8(problem->Typed(text, mark)));
        }
        TWindowState expected = window.State();
        window.Click(command.button);
        expected.result = Utf8(problem->Typed(problem->sentence, mark));
        EXPECT_EQ(window.State(), expected);

        // Pressed again, the step finds the same markers and leaves the
        // typed knowns and the result alone.
        window.Click(FirstStepButton);
        EXPECT_EQ(window.State(), expected);
    }
    EXPECT_TRUE(watcher.Boxes().empty());
}

}  // namespace
