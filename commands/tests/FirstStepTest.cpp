#include "FirstStep.h"

#include "FakeWindow.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TFakeWindow WindowWithTexts()
{
    TFakeWindow window;
    for (std::size_t i = 1; i < window.edits.size(); ++i) {
        window.edits[i] = i % 3 == 0 ? "" : (i % 3 == 1 ? "300" : "не число");
    }
    window.caption = "масса равна 2кг";
    return window;
}

}  // namespace

TEST(FirstStep, EachMarkerZeroesExactlyItsOwnField)
{
    for (const TMarkerPair& pair : MarkerPairs) {
        TFakeWindow window = WindowWithTexts();
        const TFakeWindow before = window;
        window.ticks[static_cast<std::size_t>(pair.checkBox)] = true;
        RunFirstStep(window);
        SCOPED_TRACE("CheckBox" + std::to_string(pair.checkBox));
        for (int edit = 1; edit <= EditCount; ++edit) {
            const auto i = static_cast<std::size_t>(edit);
            EXPECT_EQ(window.edits[i], edit == pair.edit ? "0" : before.edits[i]) << "Edit" << edit;
        }
        EXPECT_EQ(window.caption, before.caption);
        EXPECT_TRUE(window.editsRead.empty()) << "the first step never reads a field";
    }
}

TEST(FirstStep, AllTickedZeroesEveryFieldAndAsksNeitherConditionBox)
{
    TFakeWindow window = WindowWithTexts();
    window.ticks.fill(true);
    RunFirstStep(window);
    for (std::size_t edit = 1; edit < window.edits.size(); ++edit) {
        EXPECT_EQ(window.edits[edit], "0") << "Edit" << edit;
    }
    EXPECT_EQ(window.caption, "масса равна 2кг");
    for (const int box : ConditionBoxes) {
        EXPECT_EQ(std::count(window.boxesAsked.begin(), window.boxesAsked.end(), box), 0) << "CheckBox" << box;
    }

    const TFakeWindow once = window;
    RunFirstStep(window);
    EXPECT_EQ(window.edits, once.edits);
}

TEST(FirstStep, NothingTickedOrOnlyConditionBoxesChangesNothing)
{
    for (const bool conditionBoxes : {false, true}) {
        TFakeWindow window = WindowWithTexts();
        for (const int box : ConditionBoxes) {
            window.ticks[static_cast<std::size_t>(box)] = conditionBoxes;
        }
        const TFakeWindow before = window;
        RunFirstStep(window);
        EXPECT_EQ(window.edits, before.edits);
        EXPECT_TRUE(window.editsWritten.empty());
    }
}
