// The solve commands as a user meets them: numbers typed into the real
// fields, buttons and boxes clicked, the sentence read off Label1 and the
// error box read and dismissed.
//
// The expected numbers come from the physics of each problem, not from the
// program. Where a result is not a whole number, an exact rational model of
// the arithmetic (every operation rounded to a 64-bit significand, every
// store to a double, the constants as their nearest extended values, the
// text cut to 15 digits) gave the text; each such result lies far from a
// 15-digit rounding boundary, so a rule with another grouping of the same
// physics would print the same.
#include "BoxWatcher.h"
#include "Unit1.h"
#include "WindowState.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Texts below are written with the comma; a window whose locale gives
// another mark reads and prints that one instead.
QString WithMark(const char* text, char32_t mark)
{
    return Utf8(text).replace(QLatin1Char(','), QString::fromUcs4(&mark, 1));
}

struct TField {
    int edit;
    const char* text;
};

// A problem as typed: the fields named, every other field "0".
struct TProblem {
    const char* name;
    int button;
    std::vector<TField> fields;
    const char* sentence;
};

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

    void TypeProblem(const std::vector<TField>& fields) const
    {
        for (int n = 1; n <= 20; ++n) {
            QString text = QStringLiteral("0");
            for (const TField& field : fields) {
                if (field.edit == n) {
                    text = WithMark(field.text, Mark());
                }
            }
            Type(n, text);
        }
    }

    void Click(int button) const { QTest::mouseClick(Button(button), Qt::LeftButton); }

    void Tick(int box, bool ticked) const
    {
        if (Box(box)->isChecked() != ticked) {
            QTest::mouseClick(Box(box), Qt::LeftButton);
        }
        EXPECT_EQ(Box(box)->isChecked(), ticked) << "clicking CheckBox" << box;
    }

    TWindowState State() const { return StateOf(*form_); }

private:
    std::unique_ptr<TForm1> form_;
    bool active_ = false;
};

constexpr std::array<int, 17> SolveButtons{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18};

// One school problem for every command. The edits: 1 m, 2 M, 3 Mr, 4 ν,
// 5 V, 6 T, 7 p, 8 n, 9 m0, 10 N, 11 ρ, 12 E, 13 v², 14 Θ, 15 A, 16 U,
// 17 ΔT, 18 ΔV, 19 ΔU, 20 Q. Constants: R = 8,31, k = 1,38E-23,
// NA = 6,02E23.
const std::vector<TProblem> Problems{
    // M = 32 / 1000 = 0,032 kg/mol, then m = νM = 2 · 0,032.
    {"mass of 2 mol of oxygen", 1, {{3, "32"}, {4, "2"}}, "масса равна 0,064кг"},
    // M = m / ν = 0,56 / 20 (nitrogen).
    {"molar mass of 0,56 kg that is 20 mol", 2, {{1, "0,56"}, {4, "20"}}, "молярная масса равна 0,028килограм на моль"},
    // M = 29 / 1000, under the words of the molar mass and with no unit.
    {"molar mass of air from Mr", 3, {{3, "29"}}, "молярная масса равна0,029"},
    // p = knT = 1,38E-23 · 2,5E25 · 290 = 345 · 290.
    {"pressure from concentration and temperature", 4, {{8, "2,5E25"}, {6, "290"}}, "давление равно 100050паскалей"},
    {"a given pressure is shown as typed", 4, {{7, "100000"}}, "давление равно 100000паскалей"},
    // V = m / ρ = 2 / 0,8.
    {"volume of 2 kg at density 0,8", 5, {{1, "2"}, {11, "0,8"}}, "объем равен2,5м в кубе"},
    // M = 0,032 from Mr, ν = m / M = 0,064 / 0,032.
    {"amount in 64 g of oxygen", 6, {{1, "0,064"}, {3, "32"}}, "колличество вещества равно 2ню"},
    // E = 3/2 kT, so T = 2E / 3k = 4,14E-21 / 1,38E-23.
    {"temperature from the mean kinetic energy", 7, {{12, "6,21E-21"}}, "температура равна 300кельвин(ов)"},
    // n = p / kT = 41400 / 4,14E-21.
    {"concentration from pressure and temperature", 8, {{7, "41400"}, {6, "300"}}, "концентрация равна 1E25"},
    // m0 = M / NA = 0,004 / 6,02E23 = 6,644518272425249...E-27 by hand; the
    // model's double is 6,6445182724252499591E-27: the digits past the 15th,
    // 996, are far from the half-way 500 where the text would change.
    {"mass of a helium atom", 9, {{2, "0,004"}}, "масса одной молекулы равна6,64451827242525E-27кг"},
    // N = NA · m / M = 6,02E23 · 2. A count: no unit.
    {"molecules in 64 g of oxygen", 10, {{1, "0,064"}, {3, "32"}}, "число молекул равно1,204E24"},
    // ρ = m / V = 3 / 2,5.
    {"density of 3 kg in 2,5 cubic metres", 11, {{1, "3"}, {5, "2,5"}}, "плотность равна1,2кг на м в кубе"},
    // E = 3/2 kT = 1,5 · 4,14E-21.
    {"mean kinetic energy at 300 K", 12, {{6, "300"}}, "енергия кинетическая средняя равна6,21E-21дж"},
    // p = ρv²/3, so v² = 3p / ρ = 300000 / 1,2.
    {"mean square speed from pressure and density",
     13,
     {{7, "100000"}, {11, "1,2"}},
     "скорость в квадрате средняя равна250000м в квадрате на с в квадрате"},
    // Θ = kT = 1,38E-23 · 300.
    {"energy temperature at 300 K", 14, {{6, "300"}}, "энергетическая температура равна4,14E-21ДЖ"},
    // A = Q − ΔU = 500 − 200.
    {"work from the first law", 16, {{19, "200"}, {20, "500"}}, "работа газа равна300ДЖ"},
    // U = 3/2 νRT = 1,5 · 2 · 8,31 · 300.
    {"internal energy of 2 mol at 300 K", 17, {{4, "2"}, {6, "300"}}, "энергия внутренняя равна7479ДЖ"},
    // Q = ΔU + A = 500 − 300: the gas took 300 J of work and 200 J of heat.
    {"heat from the first law", 18, {{19, "500"}, {15, "-300"}}, "колличество теплоты равно 200ДЖ"},
};

struct TSetting {
    const char* name;
    QLocale::Language language;
    char32_t mark;
    bool otherBoxesTicked;  // the 20 markers and "m=coust"
};

// Names the CTest case.
void PrintTo(const TSetting& setting, std::ostream* out) { *out << setting.name; }

class EveryCommandThroughTheWindow : public ::testing::TestWithParam<TSetting> {
protected:
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(GetParam().language));
        window_.emplace();
        ASSERT_TRUE(window_->Active());
        ASSERT_EQ(window_->Mark(), GetParam().mark);
    }

    void TearDown() override
    {
        window_.reset();
        QLocale::setDefault(saved_);
    }

    QLocale saved_;
    std::optional<TDrivenWindow> window_;
};

// One window for the whole table: a command keeps nothing from the one
// before it, and none writes a field or a box.
TEST_P(EveryCommandThroughTheWindow, ShowsTheAnswerOfItsProblem)
{
    const TDrivenWindow& window = *window_;
    if (GetParam().otherBoxesTicked) {
        for (int box = 1; box <= 22; ++box) {
            window.Tick(box, box != 18);
        }
    }
    TBoxWatcher watcher;
    for (const TProblem& problem : Problems) {
        window.TypeProblem(problem.fields);
        const TWindowState typed = window.State();

        window.Click(problem.button);

        EXPECT_EQ(watcher.Boxes().size(), 0u) << problem.name;
        EXPECT_EQ(window.Result(), WithMark(problem.sentence, window.Mark())) << problem.name;
        TWindowState expected = typed;
        expected.result = window.Result();
        EXPECT_EQ(window.State(), expected) << problem.name << ": a field or a box changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, EveryCommandThroughTheWindow,
                         ::testing::Values(TSetting{"CommaMark", QLocale::Russian, U',', false},
                                           TSetting{"FullStopMark", QLocale::C, U'.', false},
                                           TSetting{"MarkersAndMConstTicked", QLocale::Russian, U',', true}));

struct TErrorCase {
    const char* name;
    bool rightAfterStart;        // nothing typed, nothing shown yet
    std::vector<TField> fields;  // typed as they stand, the rest "0"
    const char* message;
    std::vector<int> buttons;  // empty: every solve command
};

// The commands run after a failed one: V = m / ρ lands next to the point
// where the 15th digit changes. Between 2^49 and 2^50 the doubles lie 1/8
// apart; 6E14 + 4/9 is nearer 6E14 + 1/2 than 6E14 + 3/8, and that double
// prints rounded up; 6E14 + 3/7 is nearer 6E14 + 3/8, printed rounded down.
// Any rounding but to nearest changes one of the two sentences.
const std::vector<TProblem> AfterAnError{
    {"m / 9 just below the half", 5, {{1, "5400000000000004"}, {11, "9"}}, "объем равен600000000000001м в кубе"},
    {"m / 7 further below the half", 5, {{1, "4200000000000003"}, {11, "7"}}, "объем равен600000000000000м в кубе"},
};

TEST(CommandErrorsThroughTheWindow, ShownInTheBoxWithTheWindowLeftAsItWas)
{
    const std::vector<TErrorCase> cases{
        {"empty fields right after start", true, {}, "'' is not a valid floating point value.", {}},
        {"Edit8 is read before Edit1",
         false,
         {{1, "abc"}, {8, "xyz"}},
         "'xyz' is not a valid floating point value.",
         {}},
        {"the text is quoted as typed",
         false,
         {{20, "  1,5 кг "}},
         "'  1,5 кг ' is not a valid floating point value.",
         {}},
        // m0 = 1E300 alone makes M = NA · m0 overflow in every plan; the bad
        // last field must stop the command before that.
        {"a bad last field stops before any rule",
         false,
         {{9, "1e300"}, {20, "abc"}},
         "'abc' is not a valid floating point value.",
         {}},
        {"a text too large for a double", false, {{5, "1E309"}}, "Floating point overflow.", {}},
        {"an overflowing field read before a bad one",
         false,
         {{1, "abc"}, {8, "1E309"}},
         "Floating point overflow.",
         {}},
        {"a rule overflows", false, {{9, "1e300"}}, "Floating point overflow.", {}},
        // Q = ΔU + A = 3,4E308; no other command reaches Q.
        {"the heat overflows", false, {{19, "17E307"}, {15, "17E307"}}, "Floating point overflow.", {18}},
    };

    std::vector<QString> fresh;
    {
        const TDrivenWindow window;
        ASSERT_TRUE(window.Active());
        for (const TProblem& problem : AfterAnError) {
            window.TypeProblem(problem.fields);
            window.Click(problem.button);
            ASSERT_EQ(window.Result(), Utf8(problem.sentence)) << problem.name;
            fresh.push_back(window.Result());
        }
    }

    for (const TErrorCase& c : cases) {
        const TDrivenWindow window;
        ASSERT_TRUE(window.Active());
        TBoxWatcher watcher;
        if (!c.rightAfterStart) {
            // Something to keep: an earlier sentence and a few ticks.
            window.TypeProblem({{7, "100000"}});
            window.Click(4);
            ASSERT_EQ(window.Result(), Utf8("давление равно 100000паскалей"));
            window.Tick(3, true);
            window.Tick(17, true);
            window.Tick(22, true);
            for (int n = 1; n <= 20; ++n) {
                QString text = QStringLiteral("0");
                for (const TField& field : c.fields) {
                    if (field.edit == n) {
                        text = Utf8(field.text);
                    }
                }
                window.Type(n, text);
            }
        }
        const TWindowState before = window.State();

        std::vector<int> buttons(c.buttons);
        if (buttons.empty()) {
            buttons.assign(SolveButtons.begin(), SolveButtons.end());
        }
        for (const int button : buttons) {
            const std::size_t shown = watcher.Boxes().size();
            window.Click(button);
            if (watcher.Boxes().size() != shown + 1) {
                ADD_FAILURE() << c.name << ", Button" << button << ": " << watcher.Boxes().size() - shown << " boxes";
                continue;
            }
            EXPECT_EQ(watcher.Boxes().back().text, Utf8(c.message)) << c.name << ", Button" << button;
            EXPECT_EQ(window.State(), before) << c.name << ", Button" << button;
        }

        for (std::size_t i = 0; i < AfterAnError.size(); ++i) {
            window.TypeProblem(AfterAnError[i].fields);
            window.Click(AfterAnError[i].button);
            EXPECT_EQ(window.Result(), fresh[i]) << c.name << ", then " << AfterAnError[i].name;
        }
        EXPECT_EQ(watcher.Boxes().size(), buttons.size()) << c.name;
    }
}

// Every field bad at first, each named after itself; mending the one the box
// names brings up the next. The walk follows the fixed read order, and shows
// that each field the command reads is the one the user typed into.
TEST(CommandErrorsThroughTheWindow, NameTheFieldsInReadOrder)
{
    constexpr std::array<int, 20> ReadOrder{8, 1, 4, 2, 7, 9, 13, 14, 6, 11, 10, 5, 12, 3, 15, 16, 17, 18, 19, 20};
    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    for (int n = 1; n <= 20; ++n) {
        window.Type(n, QStringLiteral("bad%1").arg(n));
    }
    TBoxWatcher watcher;
    for (const int edit : ReadOrder) {
        const std::size_t shown = watcher.Boxes().size();
        window.Click(1);
        ASSERT_EQ(watcher.Boxes().size(), shown + 1) << "expected Edit" << edit << " to be named";
        EXPECT_EQ(watcher.Boxes().back().text,
                  QStringLiteral("'bad%1' is not a valid floating point value.").arg(edit));
        window.Type(edit, QStringLiteral("0"));
    }
    window.Click(1);
    EXPECT_EQ(watcher.Boxes().size(), ReadOrder.size());
    EXPECT_EQ(window.Result(), Utf8("масса равна 0кг"));
}

// A pasted text may hold any character, a NUL or one beyond the field's
// usual length among them; the box quotes it whole.
TEST(CommandErrorsThroughTheWindow, QuoteAPastedTextWhole)
{
    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    for (int n = 1; n <= 20; ++n) {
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

// Only "p=coust" lets the work at constant pressure (p·ΔV, or νRΔT) count.
TEST(CommandsThroughTheWindow, ConstantPressureDecidesTheWork)
{
    struct TCase {
        const char* name;
        int button;
        std::vector<TField> fields;
        const char* unticked;
        const char* ticked;
    };
    const std::vector<TCase> cases{
        // A = pΔV = 200 · 3.
        {"work of p = 200 over ΔV = 3", 16, {{7, "200"}, {18, "3"}}, "работа газа равна0ДЖ", "работа газа равна600ДЖ"},
        // A = νRΔT with ν = m / M = 1; the model gives 83,09999999999999432,
        // 943 past the 15th digit, so it prints as 83,1.
        {"work of 1 mol heated by 10 K",
         16,
         {{1, "0,032"}, {2, "0,032"}, {17, "10"}},
         "работа газа равна0ДЖ",
         "работа газа равна83,1ДЖ"},
        // Q = ΔU + pΔV = 100 + 600; without the work Q stays unknown.
        {"heat for ΔU = 100 and that work",
         18,
         {{19, "100"}, {7, "200"}, {18, "3"}},
         "колличество теплоты равно 0ДЖ",
         "колличество теплоты равно 700ДЖ"},
    };
    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    TBoxWatcher watcher;
    for (const TCase& c : cases) {
        window.TypeProblem(c.fields);
        for (const bool ticked : {false, true, false}) {
            window.Tick(18, ticked);
            window.Click(c.button);
            EXPECT_EQ(window.Result(), WithMark(ticked ? c.ticked : c.unticked, window.Mark()))
                << c.name << (ticked ? ", ticked" : ", unticked");
        }
    }
    EXPECT_TRUE(watcher.Boxes().empty());
}

// The way the program is meant to be used: mark what is not given, press
// "первый шаг", type the knowns into the fields left, solve.
TEST(CommandsThroughTheWindow, FirstStepThenSolve)
{
    const TDrivenWindow window;
    ASSERT_TRUE(window.Active());
    TBoxWatcher watcher;

    // Every marker but those of ν (CheckBox9 beside Edit4) and T (CheckBox10
    // beside Edit6). A marker zeroing the wrong field would leave one empty,
    // and the solve would fail on it.
    for (int box = 1; box <= 22; ++box) {
        window.Tick(box, box != 9 && box != 10 && box != 17 && box != 18);
    }
    window.Click(15);
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(window.Edit(n)->text(), n == 4 || n == 6 ? QString() : QStringLiteral("0")) << "Edit" << n;
    }

    window.Type(4, QStringLiteral("2"));
    window.Type(6, QStringLiteral("300"));
    const TWindowState typed = window.State();
    window.Click(17);
    EXPECT_EQ(window.Result(), Utf8("энергия внутренняя равна7479ДЖ"));
    TWindowState expected = typed;
    expected.result = window.Result();
    EXPECT_EQ(window.State(), expected);

    // Pressed again, the step finds the same markers and leaves the typed
    // knowns and the result alone.
    window.Click(15);
    EXPECT_EQ(window.State(), expected);
    window.Click(6);
    EXPECT_EQ(window.Result(), Utf8("колличество вещества равно 2ню"));

    EXPECT_TRUE(watcher.Boxes().empty());
}

}  // namespace
