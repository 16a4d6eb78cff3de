#include "SolveCommands.h"

#include "ArithmeticMode.h"
#include "ErrorText.h"
#include "FakeWindow.h"
#include "NumberText.h"
#include "SolveCases.h"
#include "Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr char32_t Comma = U',';

TFakeWindow AllZero()
{
    TFakeWindow window;
    window.FillAll("0");
    return window;
}

// The window a case describes, typed with mark, and a sentence already on
// show that an error must leave in place.
TFakeWindow WindowOf(const TSolveCase& c, char32_t mark)
{
    TFakeWindow window;
    for (int edit = 1; edit <= EditCount; ++edit) {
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
    for (int button = 1; button <= ButtonCount; ++button) {
        if (button == FirstStepButton) {
            EXPECT_THROW(SolveCommandOf(button), std::out_of_range);
        } else {
            EXPECT_EQ(SolveCommandOf(button).button, button);
        }
    }
    EXPECT_EQ(SolveCommands.size(), static_cast<std::size_t>(ButtonCount - 1)) << "every button but the first step";
    EXPECT_THROW(SolveCommandOf(ButtonCount + 1), std::out_of_range);
    EXPECT_THROW(SolveCommandOf(0), std::out_of_range);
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

// A plan is the standard order with some groups left out and some moved to
// the end. Every one of those changes must decide the answer of some shared
// problem, or a plan that lost one would go unseen: so each is undone alone,
// and some problem of the command must then give another sentence.
namespace {

struct TPlanChange {
    std::string what;
    TSolvePlan without;  // the command's plan with this change undone
};

// Whether any group that `earlier` runs before group and `later` runs after it
// computes a value a rule of group reads: if none does, group sees the same
// values on its first firing in both plans.
bool PassesAnythingItReads(std::uint8_t group, const TSolvePlan& earlier, const TSolvePlan& later)
{
    const auto before = [group](const TSolvePlan& plan, std::uint8_t other) {
        const auto groups = plan.Groups();
        return std::find(groups.begin(), groups.end(), other) < std::find(groups.begin(), groups.end(), group);
    };
    for (const std::uint8_t other : later.Groups()) {
        if (other == group || !before(earlier, other) || before(later, other)) {
            continue;
        }
        const TQuantity computed = RuleBase[other - 1u].target;
        for (const TRule& rule : RuleBase[group - 1u].rules) {
            const auto reads = [computed](const auto& list) {
                return std::find(list.begin(), list.end(), computed) != list.end();
            };
            if (reads(rule.Sources()) || reads(rule.alsoReads)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<TPlanChange> ChangesOf(const TSolvePlan& plan, TQuantity shown)
{
    const auto standardIndex = [](std::uint8_t group) {
        return std::find(StandardPlan.Groups().begin(), StandardPlan.Groups().end(), group) -
               StandardPlan.Groups().begin();
    };
    const auto targetOf = [&](std::uint8_t group) {
        return GroupTargets[static_cast<std::size_t>(standardIndex(group))];
    };
    const auto make = [](const std::vector<TQuantity>& leftOut, const std::vector<TQuantity>& last) {
        TSolvePlan made;
        for (const TQuantity target : GroupTargets) {
            if (std::find(leftOut.begin(), leftOut.end(), target) == leftOut.end() &&
                std::find(last.begin(), last.end(), target) == last.end()) {
                made.groups[made.length++] = static_cast<std::uint8_t>(GroupIdOf(target));
            }
        }
        for (const TQuantity target : last) {
            made.groups[made.length++] = static_cast<std::uint8_t>(GroupIdOf(target));
        }
        return made;
    };
    // Read the plan back: the groups missing are left out; from the first
    // group out of standard order on, the groups were moved to the end.
    const std::span<const std::uint8_t> groups = plan.Groups();
    std::vector<TQuantity> leftOut;
    for (const std::uint8_t group : StandardPlan.Groups()) {
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
            leftOut.push_back(targetOf(group));
        }
    }
    std::size_t inOrder = 1;
    while (inOrder < groups.size() && standardIndex(groups[inOrder]) > standardIndex(groups[inOrder - 1])) {
        ++inOrder;
    }
    std::vector<TQuantity> last;
    for (std::size_t i = inOrder; i < groups.size(); ++i) {
        last.push_back(targetOf(groups[i]));
    }
    EXPECT_EQ(make(leftOut, last), plan) << "the plan is not the standard order with groups left out or moved last";

    std::vector<TPlanChange> changes;
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        std::vector<TQuantity> fewer = leftOut;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        changes.push_back(
            {std::string("the group of ") + QuantityTable[leftOut[i]].symbol + " left out", make(fewer, last)});
    }
    for (std::size_t i = 0; i < last.size(); ++i) {
        std::vector<TQuantity> fewer = last;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        const TSolvePlan undone = make(leftOut, fewer);
        // The shown quantity's own group moved past nothing it reads cannot
        // change the answer, whatever the problem.
        const auto group = static_cast<std::uint8_t>(GroupIdOf(last[i]));
        const bool unobservable = last[i] == shown && !PassesAnythingItReads(group, plan, undone);
        if (!(undone == plan) && !unobservable) {
            changes.push_back({std::string("the group of ") + QuantityTable[last[i]].symbol + " run last", undone});
        }
    }
    return changes;
}

}  // namespace

TEST(SolveCommands, EveryChangeAPlanMakesToTheStandardOrderDecidesASharedProblem)
{
    for (const TSolveCommand& command : SolveCommands) {
        for (const TPlanChange& change : ChangesOf(command.plan, command.shownQuantity)) {
            TSolveCommand undone = command;
            undone.plan = change.without;
            bool decides = false;
            for (const TSolveCase& c : SolveCases()) {
                if (c.button != command.button || c.IsError()) {
                    continue;
                }
                const TFakeWindow window = WindowOf(c, Comma);
                const TSolveInputs own{&command, ReadQuantities(window, Comma), window.ticks[PressureConstantBox]};
                const TSolveInputs other{&undone, own.given, own.constantPressure};
                decides = decides ||
                          ResultSentence(command, Solve(own), Comma) != ResultSentence(undone, Solve(other), Comma);
            }
            EXPECT_TRUE(decides) << "Button" << command.button << ": no shared problem depends on " << change.what;
        }
    }
}

// A plug-in loaded after start-up may change the unit's mode; the click puts
// it back before it computes.
TEST(SolveCommands, ClickComputesInTheDefaultModeWhateverWasSetBefore)
{
    const TSolveCase& sensitive = SolveCaseNamed("a result that needs the full 64-bit significand");
    for (const bool disturb : {false, true}) {
        TFakeWindow window = WindowOf(sensitive, U',');
        if (disturb) {
            DisturbArithmeticMode();
        }
        RunButtonCommand(sensitive.button, window, U',');
        EXPECT_EQ(window.caption, sensitive.sentence) << (disturb ? "after the mode was disturbed" : "");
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
