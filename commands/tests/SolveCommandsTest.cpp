#include "SolveCommands.h"

#include "ErrorText.h"
#include "FakeWindow.h"
#include "NumberText.h"
#include "SolveCases.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr char32_t Comma = U',';

TFakeWindow AllZero()
{
    TFakeWindow window;
    window.FillAll("0");
    return window;
}

// What a plug-in might do: 53-bit precision, flush-to-zero and
// denormals-are-zero. Nothing to disturb where the arithmetic is software.
void DisturbArithmeticMode()
{
#if defined(__x86_64__) || defined(__i386__)
    const std::uint16_t doublePrecision = 0x027F;
    const std::uint32_t flushToZero = 0x1F80 | 0x8040;
    asm volatile("fldcw %0" : : "m"(doublePrecision));
    asm volatile("ldmxcsr %0" : : "m"(flushToZero));
    EXPECT_FALSE(InDefaultArithmeticMode());
#endif
}

// The window a case describes, typed with mark, and a sentence already on
// show that an error must leave in place.
TFakeWindow WindowOf(const TSolveCase& c, char32_t mark)
{
    TFakeWindow window;
    for (int edit = 1; edit <= 20; ++edit) {
        window.edits[static_cast<std::size_t>(edit)] = c.FieldText(edit, mark);
    }
    for (const int box : c.ticks) {
        window.ticks.at(static_cast<std::size_t>(box)) = true;
    }
    window.caption = "давление равно 100000паскалей";
    return window;
}

std::string Name(const TSolveCase& c, int button, char32_t mark)
{
    return std::string(c.name) + ", Button" + std::to_string(button) + ", mark " + static_cast<char>(mark);
}

}  // namespace

TEST(SolveCommands, EverySolveButtonHasOneRow)
{
    std::vector<int> buttons;
    for (const TSolveCommand& command : SolveCommands) {
        buttons.push_back(command.button);
        EXPECT_EQ(&SolveCommandOf(command.button), &command);
    }
    EXPECT_EQ(buttons, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18}));
    EXPECT_THROW(SolveCommandOf(FirstStepButton), std::out_of_range);
    EXPECT_THROW(SolveCommandOf(19), std::out_of_range);
}

// The shared problems through the whole pipeline of a click: the sentence,
// or the error box's text with nothing in the window changed.
TEST(SolveCommands, SharedProblems)
{
    for (const char32_t mark : CaseMarks) {
        for (const TSolveCase& c : SolveCases()) {
            if (!c.RunsWith(mark)) {
                continue;
            }
            for (const int button : c.Buttons()) {
                const std::string name = Name(c, button, mark);
                TFakeWindow window = WindowOf(c, mark);
                const TFakeWindow before = window;
                std::string box;
                std::optional<TShownResult> shown;
                try {
                    shown = RunButtonCommand(button, window, mark);
                } catch (...) {
                    box = ErrorBoxText(std::current_exception());
                }
                EXPECT_EQ(window.edits, before.edits) << name << ": a solve command wrote a field";
                if (c.IsError()) {
                    EXPECT_EQ(box, c.Typed(c.error, mark)) << name;
                    EXPECT_EQ(window.caption, before.caption) << name;
                    EXPECT_EQ(window.captionWrites, 0) << name;
                } else {
                    EXPECT_EQ(box, "") << name;
                    EXPECT_EQ(window.caption, c.Typed(c.sentence, mark)) << name;
                    EXPECT_EQ(window.captionWrites, 1) << name;
                    // The value handed back is the one the sentence shows.
                    ASSERT_TRUE(shown.has_value()) << name;
                    const TSolveCommand& command = SolveCommandOf(button);
                    EXPECT_EQ(window.caption, command.prefix + FormatNumber(shown->value, mark) + command.suffix)
                        << name;
                    EXPECT_EQ(shown->inputs.command, &command) << name;
                }
            }
        }
    }
}

// A plan that differs from the standard order must decide the answer of some
// shared problem; otherwise a wrong plan would go unseen.
TEST(SolveCommands, EveryPlanOfItsOwnChangesTheAnswerOfASharedProblem)
{
    for (const TSolveCommand& command : SolveCommands) {
        if (command.plan == StandardPlan) {
            continue;
        }
        TSolveCommand standard = command;
        standard.plan = StandardPlan;
        bool changed = false;
        for (const TSolveCase& c : SolveCases()) {
            if (c.button != command.button || c.IsError()) {
                continue;
            }
            const TFakeWindow window = WindowOf(c, U',');
            const TSolveInputs own{&command, ReadQuantities(window, U','), window.ticks[PressureConstantBox]};
            const TSolveInputs other{&standard, own.given, own.constantPressure};
            changed =
                changed || ResultSentence(command, Solve(own), U',') != ResultSentence(standard, Solve(other), U',');
        }
        EXPECT_TRUE(changed) << "Button" << command.button << ": no shared problem depends on its plan";
    }
}

// A plug-in loaded after start-up may change the unit's mode; the click puts
// it back before it computes.
TEST(SolveCommands, ClickComputesInTheDefaultModeWhateverWasSetBefore)
{
    const TSolveCase* sensitive = nullptr;
    for (const TSolveCase& c : SolveCases()) {
        if (c.name == "a result that needs the full 64-bit significand") {
            sensitive = &c;
        }
    }
    ASSERT_NE(sensitive, nullptr);
    for (const bool disturb : {false, true}) {
        TFakeWindow window = WindowOf(*sensitive, U',');
        if (disturb) {
            DisturbArithmeticMode();
        }
        RunButtonCommand(sensitive->button, window, U',');
        EXPECT_EQ(window.caption, sensitive->sentence) << (disturb ? "after the mode was disturbed" : "");
        EXPECT_TRUE(InDefaultArithmeticMode());
    }
}

TEST(SolveCommands, FirstStepButtonRunsTheFirstStep)
{
    TFakeWindow window = AllZero();
    window.edits[7] = "abc";
    window.ticks[MarkerOf(qPressure)] = true;
    EXPECT_EQ(RunButtonCommand(FirstStepButton, window, Comma), std::nullopt);
    EXPECT_EQ(window.edits[7], "0");
    EXPECT_EQ(window.captionWrites, 0);
}

TEST(ReadQuantities, ReadsInTheFixedOrderAndStopsAtTheFirstBadField)
{
    TFakeWindow window = AllZero();
    const TQuantityValues values = ReadQuantities(window, Comma);
    EXPECT_EQ(values, TQuantityValues{});
    EXPECT_EQ(window.editsRead,
              (std::vector<int>{8, 1, 4, 2, 7, 9, 13, 14, 6, 11, 10, 5, 12, 3, 15, 16, 17, 18, 19, 20}));

    window.editsRead.clear();
    window.edits[9] = "5e-26 kg";
    EXPECT_THROW(ReadQuantities(window, Comma), ConversionError);
    EXPECT_EQ(window.editsRead, (std::vector<int>{8, 1, 4, 2, 7, 9}));
}

TEST(ReadQuantities, FieldsLandInTheirQuantities)
{
    TFakeWindow window;
    for (const TMarkerPair& pair : MarkerPairs) {
        window.edits[static_cast<std::size_t>(pair.edit)] = std::to_string(pair.edit + 100);
    }
    const TQuantityValues values = ReadQuantities(window, Comma);
    for (const TMarkerPair& pair : MarkerPairs) {
        EXPECT_EQ(values[pair.quantity], pair.edit + 100) << InfoOf(pair.quantity).symbol;
    }
}

TEST(SolveCommands, RecordNamesTheHeatBalanceAfterTheSweeps)
{
    TFakeWindow window = AllZero();
    window.edits[19] = "500";
    window.edits[15] = "-300";
    const TSolveInputs inputs = RunSolveCommand(SolveCommandOf(18), window, Comma);
    TSweepRecord record;
    Solve(inputs, record);
    ASSERT_EQ(record.firings.size(), 1u);
    EXPECT_EQ(record.firings[0].sweep, 0);
    EXPECT_EQ(record.firings[0].rule->target, qHeat);
    EXPECT_EQ(record.firings[0].result, 200.0);
}
