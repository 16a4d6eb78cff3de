#include "FirstStep.h"

#include "FakeWindow.h"
#include "SolveCases.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// The shared first steps: exactly the fields of the ticked markers become
// "0", no field is read, neither condition box is asked, and a second press
// changes nothing.
TEST(FirstStep, SharedCases)
{
    for (const TFirstStepCase& c : FirstStepCases()) {
        SCOPED_TRACE(c.name);
        TFakeWindow window = WindowWithTexts();
        for (const int box : c.ticks) {
            window.ticks.at(static_cast<std::size_t>(box)) = true;
        }
        TFakeWindow expected = window;
        for (const int edit : c.zeroed) {
            expected.edits.at(static_cast<std::size_t>(edit)) = "0";
        }
        RunFirstStep(window);
        EXPECT_EQ(window.edits, expected.edits);
        EXPECT_EQ(window.caption, expected.caption);
        std::vector<int> written = window.editsWritten;
        std::sort(written.begin(), written.end());
        std::vector<int> zeroed = c.zeroed;
        std::sort(zeroed.begin(), zeroed.end());
        EXPECT_EQ(written, zeroed) << "only the zeroed fields are written";
        EXPECT_TRUE(window.editsRead.empty()) << "the first step never reads a field";
        for (const int box : ConditionBoxes) {
            EXPECT_EQ(std::count(window.boxesAsked.begin(), window.boxesAsked.end(), box), 0) << "CheckBox" << box;
        }

        RunFirstStep(window);
        EXPECT_EQ(window.edits, expected.edits) << "pressed twice";
    }
}
