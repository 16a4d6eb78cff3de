// The window's description checked for what a user sees, not against a
// second copy of it: every marker stands beside the field it zeroes, every
// row's caption sits in that row, and the tab walk reaches each control once.
#include "Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const TControl& Control(TControlKind kind, int number)
{
    const TControl* control = FindControl(kind, number);
    EXPECT_NE(control, nullptr);
    return *control;
}

// Pixels between two controls side by side; negative when they overlap.
int GapBetween(const TControl& a, const TControl& b)
{
    return std::max(b.left - (a.left + a.width), a.left - (b.left + b.width));
}

std::vector<const TControl*> OfKind(TControlKind kind)
{
    std::vector<const TControl*> controls;
    for (const TControl& control : Controls) {
        if (control.kind == kind) {
            controls.push_back(&control);
        }
    }
    return controls;
}

}  // namespace

TEST(WindowDescription, EachMarkerStandsRightBesideTheFieldItZeroes)
{
    for (const TMarkerPair& pair : MarkerPairs) {
        const TControl& marker = Control(TControlKind::CheckBox, pair.checkBox);
        const TControl& field = Control(TControlKind::Edit, pair.edit);
        SCOPED_TRACE(std::string(marker.name) + " and " + std::string(field.name));
        EXPECT_EQ(marker.top, field.top);
        EXPECT_LE(GapBetween(marker, field), 8);
        // No other field of the row is as close.
        for (const TControl* other : OfKind(TControlKind::Edit)) {
            if (other != &field && other->top == marker.top) {
                EXPECT_GT(GapBetween(marker, *other), GapBetween(marker, field)) << other->name;
            }
        }
    }
}

TEST(WindowDescription, EachRowIsNamedByACaptionInThatRow)
{
    for (const TMarkerPair& pair : MarkerPairs) {
        const TControl& field = Control(TControlKind::Edit, pair.edit);
        const TControl& caption = Control(pair.captionKind, pair.captionNumber);
        SCOPED_TRACE(std::string(field.name) + " named by " + std::string(caption.name));
        EXPECT_FALSE(RowCaptionOf(pair.quantity).empty());
        // A button shares the field's row; a change's label stands to the
        // right of its field, a few pixels lower to line up with its text.
        EXPECT_LE(std::abs(caption.top - field.top), 8);
        if (pair.captionKind == TControlKind::Label) {
            EXPECT_GE(caption.left, field.left + field.width);
        }
    }
}

TEST(WindowDescription, TabWalkReachesEveryControlButTheLabelsOnce)
{
    std::vector<int> orders;
    for (const TControl& control : Controls) {
        if (control.kind == TControlKind::Label) {
            EXPECT_EQ(control.tabOrder, -1) << control.name;
        } else {
            orders.push_back(control.tabOrder);
        }
    }
    std::sort(orders.begin(), orders.end());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        ASSERT_EQ(orders[i], static_cast<int>(i));
    }
    EXPECT_EQ(orders.size(), Controls.size() - OfKind(TControlKind::Label).size());
    EXPECT_EQ(Control(TControlKind::Button, 1).tabOrder, 0) << "the focus starts on Button1";
}

TEST(WindowDescription, NamesAndNumbersAgree)
{
    for (const TControl& control : Controls) {
        const std::string kind = control.kind == TControlKind::Label    ? "Label"
                                 : control.kind == TControlKind::Button ? "Button"
                                 : control.kind == TControlKind::Edit   ? "Edit"
                                                                        : "CheckBox";
        EXPECT_EQ(control.name, kind + std::to_string(control.number));
    }
}

// The window's shape, pinned on purpose: a control more or less, or another
// number of fields, is a change of the window, to be made here as well.
TEST(WindowDescription, FixedShape)
{
    EXPECT_EQ(Controls.size(), 64u);
    EXPECT_EQ(EditCount, 20);
}
