// A long random drive of the real window: anything typed into any field,
// ticks set and cleared, every button clicked, every error box dismissed,
// and after every single action the window checked against what that action
// may change. The seed is printed first; FIZIKA_MONKEY_SEED replays a run and
// FIZIKA_MONKEY_ACTIONS changes its length.
#include "../WindowState.h"
#include "Arithmetic.h"
#include "ErrorBox.h"
#include "ErrorText.h"
#include "FirstStep.h"
#include "NumberText.h"
#include "SolveCommands.h"
#include "Unit1.h"
#include "Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr long DefaultActions = 20000;
constexpr std::uint64_t DefaultSeed = 1859;

std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* const text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (*end != '\0') {
        ADD_FAILURE() << name << " is not a number: " << text;
        return fallback;
    }
    return value;
}

// Texts in logs: ASCII as is, everything else as \uXXXX, long ones cut.
std::string Shown(const QString& text)
{
    std::string out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (out.size() > 70) {
            out += "...(" + std::to_string(text.size()) + " units)";
            break;
        }
        const char16_t unit = text.at(i).unicode();
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            out += static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
    return out + "\"";
}

std::string Difference(const TWindowState& expected, const TWindowState& actual)
{
    std::string out;
    for (int i = 0; i < EditCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (expected.texts[n] != actual.texts[n]) {
            out += "\n  Edit" + std::to_string(i + 1) + ": expected " + Shown(expected.texts[n]) + ", shows " +
                   Shown(actual.texts[n]);
        }
    }
    for (int i = 0; i < CheckBoxCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (expected.ticks[n] != actual.ticks[n]) {
            out += "\n  CheckBox" + std::to_string(i + 1) + ": expected " + (expected.ticks[n] ? "ticked" : "unticked");
        }
    }
    if (expected.result != actual.result) {
        out += "\n  Label1: expected " + expected.result.toStdString() + ", shows " + actual.result.toStdString();
    }
    return out;
}

// The box texts the checks compare show as text when they differ.
TEST(MonkeyLog, TextsPrintAsText)
{
    const QString text = QStringLiteral("'1") + QChar(u'\0') + QStringLiteral(" кг\\\"' is not");
    EXPECT_EQ(::testing::PrintToString(text), "\"'1\\x00 кг\\\\\\\"' is not\"");
}

// The window's contents as the commands see them through their port, so a
// command can be run on a copy to learn what the click must show.
class TCopyPort final : public TWindowPort {
public:
    explicit TCopyPort(const TWindowState& state) : state_(state) {}

    std::string EditText(int edit) const override
    {
        return state_.texts.at(static_cast<std::size_t>(edit - 1)).toStdString();
    }
    void SetEditText(int edit, std::string_view) override { wroteEdit = edit; }
    bool IsChecked(int box) const override { return state_.Tick(box); }
    void SetChecked(int box, bool) override { tickedBox = box; }
    void SetResultCaption(std::string_view text) override
    {
        result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    std::optional<QString> result;
    int wroteEdit = 0;
    int tickedBox = 0;

private:
    const TWindowState& state_;
};

struct TSeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttonCount = 0;
    bool closed = false;
};

// Answers every modal box as soon as the event loop of its exec() turns:
// a zero-interval timer, so a box costs no waiting.
class TBoxDismisser {
public:
    explicit TBoxDismisser(std::mt19937_64& rng) : rng_(rng)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    std::vector<TSeenBox> Take() { return std::exchange(seen_, {}); }
    std::vector<std::string> TakeStrangers() { return std::exchange(strangers_, {}); }

private:
    void Poll()
    {
        QWidget* const modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        auto* const box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            strangers_.emplace_back(modal->metaObject()->className());
            modal->close();
            return;
        }
        TSeenBox seen{box->windowTitle(), box->text(), box->icon(), box->buttons().size()};
        // Mostly the OK button, as most users do; sometimes Enter or Escape.
        switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
        case 0:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case 1:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        default:
            if (QAbstractButton* const ok = box->button(QMessageBox::Ok)) {
                QTest::mouseClick(ok, Qt::LeftButton);
            }
            break;
        }
        seen.closed = !box->isVisible();
        if (!seen.closed) {
            box->done(0);  // never hang on a box that ignored its user
        }
        seen_.push_back(seen);
    }

    std::mt19937_64& rng_;
    QTimer timer_;
    std::vector<TSeenBox> seen_;
    std::vector<std::string> strangers_;
};

// The random texts typed into fields.
class TTextMaker {
public:
    explicit TTextMaker(std::mt19937_64& rng) : rng_(rng) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Below(100) < percent; }

    QString Any(QChar mark)
    {
        const int pick = Below(100);
        if (pick < 40) {
            return Number(mark);
        }
        if (pick < 55) {
            return QStringLiteral("0");
        }
        if (pick < 63) {
            return Number(Other(mark));
        }
        if (pick < 75) {
            return EdgeCase(mark);
        }
        if (pick < 87) {
            return Mutated(Number(mark));
        }
        return Garbage();
    }

    // What ParseNumber accepts, with any mix of sign, digits, fraction,
    // exponent and blanks, exponents up to the limit included.
    QString Number(QChar mark)
    {
        QString text(Chance(20) ? Below(3) : 0, u' ');
        if (const int sign = Below(10); sign < 2) {
            text += sign == 0 ? u'+' : u'-';
        }
        const int digitsPick = Below(100);
        const int whole = digitsPick < 10   ? 0
                          : digitsPick < 75 ? 1 + Below(3)
                          : digitsPick < 96 ? 4 + Below(17)
                                            : 21 + Below(380);
        text += Digits(whole);
        if (whole == 0 || Chance(40)) {
            text += mark + Digits(Chance(80) ? Below(6) : Below(30));
        }
        if (Chance(30)) {
            text += Chance(50) ? u'E' : u'e';
            if (const int sign = Below(3); sign < 2) {
                text += sign == 0 ? u'+' : u'-';
            }
            if (Chance(10)) {
                text += QString(Below(6), u'0');
            }
            const int size = Below(100);
            if (size >= 5) {
                const int exponent = size < 60 ? Below(40) : size < 85 ? Below(400) : 300 + Below(4700);
                text += QString::number(exponent);
            }
        }
        text += QString(Chance(15) ? Below(3) : 0, u' ');
        return text;
    }

    QString EdgeCase(QChar mark)
    {
        // clang-format off
        static const char* const cases[] = {
            "", " ", "   ", "+", "-", "E5", "e", "5e", "5E+", "1E4999", "1E5000", "0E5000", "1E-400",
            "1E-5120", "1E309", "1e500", "1E4931", "-1E4932", "1E-310", "4E-324", "1E0000000001",
            "850896367405E-29", "1E126", "-0", "00000", "1 234", "- 5", "1.5", "1,5", "1,5,3", "1..5",
            "1,7976931348623158E308", "1,7976931348623159E308", "-1,7976931348623157E308", "2,2250738585072014E-308",
            ",", "-,", "+,E", "0x10", "inf", "-inf", "nan", "NaN", "1e1e1", "١٢٣", "１２３", "8,31", "6,02E23"};
        // clang-format on
        QString text = QString::fromUtf8(cases[Below(static_cast<int>(std::size(cases)))]);
        // The cases are written with a comma; half of the time they follow
        // the window's mark instead.
        if (Chance(50)) {
            text.replace(u',', mark);
        }
        return text;
    }

    QString Mutated(QString text)
    {
        const int edits = 1 + Below(3);
        for (int i = 0; i < edits; ++i) {
            const auto at = static_cast<qsizetype>(Below(static_cast<int>(text.size()) + 1));
            switch (Below(3)) {
            case 0:
                text.insert(at, OneChar());
                break;
            case 1:
                if (at < text.size()) {
                    text.remove(at, 1);
                }
                break;
            default:
                if (at < text.size()) {
                    text.replace(at, 1, OneChar());
                }
                break;
            }
        }
        return text;
    }

    QString Garbage()
    {
        QString text;
        const int length = Chance(95) ? 1 + Below(24) : 200 + Below(3000);
        for (int i = 0; i < length; ++i) {
            text += OneChar();
        }
        return text;
    }

    // One character of any kind: ASCII, control, Cyrillic, digits of other
    // scripts, spaces that are not code 32, a pair beyond the BMP, or half
    // of one.
    QString OneChar()
    {
        static const char16_t specials[] = {u'.',   u',',   u'E',   u'e',   u'+',   u'-',   u' ',   u'0',
                                            u'9',   0x00A0, 0x2009, 0x202F, 0x2212, 0x066B, 0x200F, 0x200B,
                                            0xFEFF, 0x0301, 0xFF11, 0x0663, 0x2160, 0xFFFD, 0x00B2, 0x00BD};
        switch (Below(10)) {
        case 0:
        case 1:
        case 2:
            return QChar(static_cast<char16_t>(0x20 + Below(0x5F)));
        case 3:
            return QChar(Chance(90) ? static_cast<char16_t>(Below(0x20)) : u'\x7F');
        case 4:
        case 5:
            return QChar(static_cast<char16_t>(0x0410 + Below(0x40)));
        case 6:
        case 7:
            return QChar(specials[Below(static_cast<int>(std::size(specials)))]);
        case 8:
            return QString::fromUcs4(U"\U0001F600\U0001D7D8\U00010330" + Below(3), 1);
        default:
            return QChar(static_cast<char16_t>(Chance(50) ? 0xD800 + Below(0x400) : 0xDC00 + Below(0x400)));
        }
    }

    QString Digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i) {
            text += QChar(static_cast<char16_t>(u'0' + Below(10)));
        }
        return text;
    }

    static QChar Other(QChar mark) { return mark == u'.' ? u',' : u'.'; }

private:
    std::mt19937_64& rng_;
};

// Text a user can produce key by key: printable characters, whole pairs.
bool Typeable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !c.isPrint()) {
            return false;
        }
    }
    return true;
}

// The offscreen platform warns once for every box it shows; thousands of
// those lines would bury anything worth reading.
QtMessageHandler PassOnMessage = nullptr;

void DropBoxSizeWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != QLatin1String("This plugin does not support propagateSizeHints()")) {
        PassOnMessage(type, context, message);
    }
}

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PassOnMessage = qInstallMessageHandler(DropBoxSizeWarnings);
        // The run must not depend on the machine's locale: start from the
        // full stop and switch marks as one of the actions.
        QLocale::setDefault(QLocale::c());
        form_ = std::make_unique<TForm1>();
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        for (int n = 1; n <= EditCount; ++n) {
            edits_[static_cast<std::size_t>(n - 1)] = form_->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
            ASSERT_NE(Edit(n), nullptr) << n;
        }
        for (int n = 1; n <= CheckBoxCount; ++n) {
            boxes_[static_cast<std::size_t>(n - 1)] = form_->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
            ASSERT_NE(Box(n), nullptr) << n;
        }
        for (int n = 1; n <= ButtonCount; ++n) {
            buttons_[static_cast<std::size_t>(n - 1)] =
                form_->findChild<QPushButton*>(QStringLiteral("Button%1").arg(n));
            ASSERT_NE(Button(n), nullptr) << n;
        }
    }

    void TearDown() override
    {
        form_.reset();
        QLocale::setDefault(QLocale::system());
        qInstallMessageHandler(PassOnMessage);
    }

    QLineEdit* Edit(int n) const { return edits_.at(static_cast<std::size_t>(n - 1)); }
    QCheckBox* Box(int n) const { return boxes_.at(static_cast<std::size_t>(n - 1)); }
    QPushButton* Button(int n) const { return buttons_.at(static_cast<std::size_t>(n - 1)); }

    TWindowState State() const
    {
        TWindowState state;
        for (int n = 1; n <= EditCount; ++n) {
            state.Text(n) = Edit(n)->text();
        }
        for (int n = 1; n <= CheckBoxCount; ++n) {
            state.ticks[static_cast<std::size_t>(n - 1)] = Box(n)->isChecked();
        }
        state.result = form_->Label1->text();
        return state;
    }

    // Clicks as a user would: mostly the mouse, sometimes Space or Enter on
    // the focused button.
    void Press(QAbstractButton* button, int how)
    {
        if (how < 70) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, how < 85 ? Qt::Key_Space : Qt::Key_Return);
    }

    // Selects the field's text by keyboard, then types over it.
    void TypeInto(QLineEdit* edit, const QString& text, bool byTab)
    {
        if (byTab) {
            // Tab from the control before it: the field selects all of its text.
            QWidget* before = edit->previousInFocusChain();
            while ((before->focusPolicy() & Qt::TabFocus) == 0) {
                before = before->previousInFocusChain();
            }
            before->setFocus(Qt::TabFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        }
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
            return;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            QString key = text.mid(i, 1);
            if (text.at(i).isHighSurrogate()) {
                key = text.mid(i++, 2);
            }
            const char16_t first = key.at(0).unicode();
            const auto code = first < 0x80 ? static_cast<Qt::Key>(QChar(first).toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, edit, code, key, Qt::NoModifier);
        }
    }

    std::unique_ptr<TForm1> form_;
    std::array<QLineEdit*, EditCount> edits_{};
    std::array<QCheckBox*, CheckBoxCount> boxes_{};
    std::array<QPushButton*, ButtonCount> buttons_{};
};

struct TTally {
    std::array<long, ButtonCount + 1> clicks{};
    std::array<long, ButtonCount + 1> solved{};
    std::array<long, ButtonCount + 1> failed{};
    std::map<std::string, long> boxKinds;
    long typedByKeys = 0;
    long firstStepWrites = 0;
    long localeSwitches = 0;
};

std::string BoxKind(const QString& text) { return text.startsWith(u'\'') ? "not a number" : text.toStdString(); }

TEST_F(MonkeyTest, EveryActionChangesOnlyWhatItMay)
{
    const std::uint64_t seed = NumberFromEnvironment("FIZIKA_MONKEY_SEED", DefaultSeed);
    const auto actions = static_cast<long>(NumberFromEnvironment("FIZIKA_MONKEY_ACTIONS", DefaultActions));
    std::cout << "monkey: seed " << seed << ", " << actions << " actions (FIZIKA_MONKEY_SEED, FIZIKA_MONKEY_ACTIONS)"
              << std::endl;

    std::mt19937_64 rng(seed);
    TTextMaker make(rng);
    TBoxDismisser dismisser(rng);
    TTally tally;
    std::deque<std::string> recent;  // the actions before a failure, to read it by
    const auto started = std::chrono::steady_clock::now();

    for (long action = 1; action <= actions; ++action) {
        const TWindowState before = State();
        TWindowState expected = before;
        const QChar mark(static_cast<char16_t>(form_->DecimalMark()));
        std::string what;
        // A click that must show an error, with the box's text.
        std::optional<QString> expectedBox;
        int focusedEdit = 0;  // a field that plain editing keys may change
        QWidget* expectedFocus = nullptr;
        int pressed = 0;  // the button clicked, if any

        const int kind = make.Below(1000);
        if (kind < 300) {
            const int n = 1 + make.Below(EditCount);
            const QString text = make.Any(mark);
            Edit(n)->setText(text);
            expected.Text(n) = text;
            what = "Edit" + std::to_string(n) + " := " + Shown(text);
        } else if (kind < 400) {
            const int n = 1 + make.Below(EditCount);
            QString text = make.Any(mark);
            if (!Typeable(text)) {
                text = make.Number(mark);
            }
            const bool byTab = make.Chance(50);
            what = "type " + Shown(text) + " into Edit" + std::to_string(n) + (byTab ? " after Tab" : " after a click");
            TypeInto(Edit(n), text, byTab);
            expected.Text(n) = text;
            ++tally.typedByKeys;
        } else if (kind < 440) {
            static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_Backspace, Qt::NoModifier},
                {Qt::Key_Delete, Qt::NoModifier},
                {Qt::Key_Left, Qt::NoModifier},
                {Qt::Key_End, Qt::NoModifier},
                {Qt::Key_Home, Qt::ShiftModifier},
                {Qt::Key_Z, Qt::ControlModifier},
                {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_C, Qt::ControlModifier},
                {Qt::Key_X, Qt::ControlModifier},
                {Qt::Key_V, Qt::ControlModifier},
                {Qt::Key_A, Qt::ControlModifier}};
            const int n = 1 + make.Below(EditCount);
            const auto& [key, modifiers] = keys[make.Below(static_cast<int>(std::size(keys)))];
            what = "key " + QKeySequence(key | modifiers).toString().toStdString() + " in Edit" + std::to_string(n);
            QTest::mouseClick(Edit(n), Qt::LeftButton);
            QTest::keyClick(Edit(n), key, modifiers);
            focusedEdit = n;
        } else if (kind < 640) {
            const int n = 1 + make.Below(CheckBoxCount);
            const int how = make.Below(100);
            what = "tick CheckBox" + std::to_string(n) + (how < 70 ? " by mouse" : " by Space");
            if (how < 70) {
                QTest::mouseClick(Box(n), Qt::LeftButton);
            } else {
                Box(n)->setFocus(Qt::TabFocusReason);
                QTest::keyClick(Box(n), Qt::Key_Space);
            }
            expected.ticks[static_cast<std::size_t>(n - 1)] = !before.Tick(n);
        } else if (kind < 960) {
            const int n = kind < 700 ? FirstStepButton : 1 + make.Below(ButtonCount);
            pressed = n;
            const int how = make.Below(100);
            what = "press Button" + std::to_string(n) + (how < 70 ? " by mouse" : how < 85 ? " by Space" : " by Enter");
            if (n == FirstStepButton) {
                for (const TMarkerPair& pair : MarkerPairs) {
                    if (before.Tick(pair.checkBox)) {
                        expected.Text(pair.edit) = QStringLiteral("0");
                        ++tally.firstStepWrites;
                    }
                }
            } else {
                // The same command on a copy of the window tells what the
                // click must show: a sentence, or a box and nothing else.
                TCopyPort copy(before);
                try {
                    RunSolveCommand(SolveCommandOf(n), copy, form_->DecimalMark());
                    if (copy.result) {
                        expected.result = *copy.result;
                    }
                } catch (...) {
                    // The whole quote, NULs included.
                    const std::string text = ErrorBoxText(std::current_exception());
                    expectedBox = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
                }
                ASSERT_EQ(copy.wroteEdit, 0) << "a solve command wrote Edit" << copy.wroteEdit;
                ASSERT_EQ(copy.tickedBox, 0) << "a solve command ticked CheckBox" << copy.tickedBox;
                if (expectedBox) {
                    expectedFocus = Button(n);
                }
            }
            Press(Button(n), how);
            ++tally.clicks[static_cast<std::size_t>(n)];
        } else if (kind < 995) {
            what = "a whole problem:";
            for (int n = 1; n <= EditCount; ++n) {
                const QString text = make.Chance(40) ? QStringLiteral("0") : make.Number(mark);
                Edit(n)->setText(text);
                expected.Text(n) = text;
                what += " " + Shown(text);
            }
        } else {
            const bool comma = mark == u'.';
            what = comma ? "locale with the comma" : "locale with the full stop";
            QLocale::setDefault(comma ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(form_.get(), &change);
            ASSERT_EQ(form_->DecimalMark(), comma ? U',' : U'.') << "after " << what;
            ++tally.localeSwitches;
        }
        QCoreApplication::processEvents();

        recent.push_back("#" + std::to_string(action) + " " + what);
        if (recent.size() > 12) {
            recent.pop_front();
        }
        const auto context = [&] {
            std::string text = "\nseed " + std::to_string(seed) + "; the last actions:";
            for (const std::string& line : recent) {
                text += "\n  " + line;
            }
            return text;
        };

        const std::vector<TSeenBox> boxes = dismisser.Take();
        const std::vector<std::string> strangers = dismisser.TakeStrangers();
        ASSERT_TRUE(strangers.empty()) << "a modal " << strangers.front() << " opened" << context();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window stayed open" << context();

        TWindowState after = State();
        if (focusedEdit != 0) {
            // Editing keys change their own field and nothing else.
            expected.Text(focusedEdit) = after.Text(focusedEdit);
        }
        ASSERT_TRUE(after == expected) << what << Difference(expected, after) << context();
        ASSERT_TRUE(InDefaultArithmeticMode()) << context();

        if (!expectedBox) {
            ASSERT_TRUE(boxes.empty()) << "unexpected box " << Shown(boxes.front().text) << context();
            if (pressed != 0) {
                ++tally.solved[static_cast<std::size_t>(pressed)];
            }
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << "expected one box " << Shown(*expectedBox) << context();
        const TSeenBox& box = boxes.front();
        ASSERT_EQ(box.text, *expectedBox) << context();
        ASSERT_EQ(box.title, ApplicationTitle()) << context();
        ASSERT_EQ(box.icon, QMessageBox::Critical) << context();
        ASSERT_EQ(box.buttonCount, 1) << context();
        ASSERT_TRUE(box.closed) << "the box stayed open when dismissed" << context();
        ASSERT_EQ(QApplication::focusWidget(), expectedFocus)
            << "focus after the box: "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none")
            << context();
        ++tally.failed[static_cast<std::size_t>(pressed)];
        ++tally.boxKinds[BoxKind(box.text)];
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "monkey: " << actions << " actions in " << seconds << " s ("
              << static_cast<long>(static_cast<double>(actions) / seconds) << "/s); typed key by key "
              << tally.typedByKeys << ", first-step zeros " << tally.firstStepWrites << ", locale switches "
              << tally.localeSwitches << "\n";
    for (int n = 1; n <= ButtonCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        std::cout << "  Button" << n << ": " << tally.clicks[i] << " clicks, " << tally.solved[i] << " without and "
                  << tally.failed[i] << " with an error box\n";
    }
    for (const auto& [kind, count] : tally.boxKinds) {
        std::cout << "  box " << kind << ": " << count << "\n";
    }

    // A run of the default length must have reached every path; if the text
    // mix drifts so that some never happen, the checks above prove nothing.
    if (actions >= DefaultActions) {
        for (int n = 1; n <= ButtonCount; ++n) {
            const auto i = static_cast<std::size_t>(n);
            EXPECT_GT(tally.solved[i], 0) << "Button" << n << " never ran through";
            if (n != FirstStepButton) {
                EXPECT_GT(tally.failed[i], 0) << "Button" << n << " never failed";
            }
        }
        EXPECT_GT(tally.boxKinds["not a number"], 0);
        EXPECT_GT(tally.boxKinds["Floating point overflow."], 0);
        EXPECT_GT(tally.localeSwitches, 0);
    }
}

}  // namespace
