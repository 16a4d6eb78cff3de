#include "ErrorText.h"

#include "Arithmetic.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(ErrorText, FullStopAfterACharacterAboveTheFullStop)
{
    struct TCase {
        std::string message;
        std::string shown;
    };
    const TCase cases[] = {
        {"Floating point division by zero", "Floating point division by zero."},
        {"Already ends.", "Already ends."},
        {"", ""},
        {"'abc'", "'abc'"},              // apostrophe 0x27
        {"(see above)", "(see above)"},  // parenthesis 0x29
        {"Really?", "Really?."},         // question mark 0x3F
        {"Value:", "Value:."},           // colon 0x3A
        {"a/b", "a/b."},                 // slash 0x2F, the first code that qualifies
        {"minus -", "minus -"},          // hyphen 0x2D, the last that does not
        {"Stop!", "Stop!"},
        {"list,", "list,"},
        {"trailing space ", "trailing space "},
        {"[x]", "[x]."},
        {"7", "7."},
        {"число", "число."},                // beyond ASCII
        {"x \U0001D465", "x \U0001D465."},  // beyond the BMP
        {std::string("nul\0", 4), std::string("nul\0", 4)},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
    }
}

TEST(ErrorText, EachErrorSaysWhatWentWrong)
{
    const auto boxOf = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return ErrorBoxText(std::current_exception());
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(boxOf([] { ParseNumber(std::string("1\0x", 3), U','); }),
              std::string("'1\0x' is not a valid floating point value.", 42));
    EXPECT_EQ(boxOf([] { throw ArithmeticFault(TArithmeticFaultKind::Overflow); }), "Floating point overflow.");
    EXPECT_EQ(boxOf([] { throw ArithmeticFault(TArithmeticFaultKind::DivisionByZero); }),
              "Floating point division by zero.");
    EXPECT_EQ(boxOf([] { throw ArithmeticFault(TArithmeticFaultKind::InvalidOperation); }),
              "Invalid floating point operation.");
    EXPECT_EQ(boxOf([] { throw std::out_of_range("no Button19"); }), "no Button19.");
    EXPECT_EQ(boxOf([] { throw 42; }), "");
    EXPECT_EQ(ErrorBoxText(nullptr), "");
}
