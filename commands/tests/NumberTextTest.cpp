// Fixed cases of the number text conversions, each run with several decimal
// marks. Doubles are compared bit for bit.
#include "NumberText.h"

#include "Arithmetic.h"
#include "Bits.h"
#include "X87Literal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TMark {
    char32_t code;
    const char* utf8;
    const char* other;  // a mark that is wrong with this one
    const char* name;
};

const TMark Marks[] = {
    {U',', ",", ".", "Comma"},
    {U'.', ".", ",", "FullStop"},
    {U'\u066B', "\xD9\xAB", ".", "ArabicDecimal"},
};

// In the case texts '#' stands for the decimal mark and '~' for a wrong one.
std::string WithMark(const std::string& pattern, const TMark& mark)
{
    std::string text;
    for (const char c : pattern) {
        if (c == '#') {
            text += mark.utf8;
        } else if (c == '~') {
            text += mark.other;
        } else {
            text += c;
        }
    }
    return text;
}

std::string Describe(double d)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g (0x%016llx)", d,
                  static_cast<unsigned long long>(Bits::BitCast<std::uint64_t>(d)));
    return buffer;
}

::testing::AssertionResult SameDouble(double expected, double actual)
{
    if (Bits::BitCast<std::uint64_t>(expected) == Bits::BitCast<std::uint64_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << Describe(expected) << ", got " << Describe(actual);
}

enum class TOutcome { Value, NotANumber, Overflow };

struct TParseCase {
    const char* name;
    std::string text;
    TOutcome outcome;
    double value = 0.0;
};

TParseCase Number(const char* name, std::string text, double value)
{
    return {name, std::move(text), TOutcome::Value, value};
}
TParseCase Refused(const char* name, std::string text) { return {name, std::move(text), TOutcome::NotANumber}; }
TParseCase TooLarge(const char* name, std::string text) { return {name, std::move(text), TOutcome::Overflow}; }

const std::vector<TParseCase>& ParseCases()
{
    static const std::vector<TParseCase> cases = {
        Number("GasConstant", "8#31", 8.31),
        Number("SurroundingSpaces", "  12 ", 12.0),
        Number("PlusSign", "+5", 5.0),
        Number("NegativeFractionWithExponent", "-0#5e-3", -0.0005),
        Number("CapitalE", "1#5E3", 1500.0),
        Number("SmallE", "1#5e3", 1500.0),
        Number("LoneMark", "#", 0.0),
        Number("MinusLoneMark", "-#", -0.0),
        Number("MarkAtEnd", "5#", 5.0),
        Number("MarkAtStart", "#5", 0.5),
        Number("MinusZero", "-0", -0.0),
        Number("EWithoutDigits", "5e", 5.0),
        Number("EWithSignOnly", "5e+", 5.0),
        Number("ExponentLeadingZeros", "1E0000000001", 10.0),
        Number("NegativeZeroExponent", "1E-0", 1.0),
        Number("TrailingZerosCountAsFraction", "1#500", 1.5),
        Number("UnderflowToZero", "1E-400", 0.0),
        Number("NegativeUnderflowToMinusZero", "-1E-330", -0.0),
        Number("UnderflowJustToZero", "1E-330", 0.0),
        Number("Subnormal1e310", "1E-310", 1e-310),
        Number("Subnormal1e320", "1E-320", 1e-320),
        // The extended value is halfway between two doubles; the tie goes to the even one.
        Number("ExtendedTieGoesToEven", "1E126", 1.0000000000000001e126),
        // 10^29 is not exact in extended precision, so this lands one unit high.
        Number("InexactPowerOfTen", "850896367405E-29", 8.508963674050001e-18),
        Number("JustBelowOverflowBound", "1#7976931348623158E308", DBL_MAX),
        Number("ZeroWithLargestExponent", "0E4999", 0.0),
        Number("ZeroWithPaddedExponent", "0E0000004999", 0.0),
        Number("TinyPowerUnderflows", "1E-4999", 0.0),
        // Fraction digits push the exponent to -5120 or below: zero without any scaling.
        Number("FractionBeyondCutOff", "0#" + std::string(6000, '0') + "1", 0.0),
        Number("TwentyDigitsRounded", "12345678901234567890123", 1.2345678901234568e22),
        // Around 2^64, where gathering the digits stops being exact.
        Number("TwoToThe64MinusOne", "18446744073709551615", 18446744073709551616.0),
        Number("TwoToThe64", "18446744073709551616", 18446744073709551616.0),
        Number("TwoToThe64PlusFraction", "18446744073709551616#5", 18446744073709551616.0),
        // n = -5120 exactly: the cut-off, though 10^4900 / 10^5120 would be a normal double.
        Number("CutOffAtMinus5120", "0#" + std::string(220, '0') + "1" + std::string(4899, '0'), 0.0),
        TooLarge("Overflow1e309", "1E309"),
        TooLarge("Overflow1e500", "1E500"),
        TooLarge("Overflow1e4931", "1E4931"),
        TooLarge("NegativeOverflow", "-1E309"),
        TooLarge("JustAboveOverflowBound", "1#7976931348623159E308"),
        Refused("LeavesExtendedRange", "1E4999"),
        Refused("ExponentDigitPastLimit", "1E5000"),
        Refused("ZeroWithExponentPastLimit", "0E5000"),
        Refused("ExponentPastLimitAfterZeros", "1E0005000"),
        // The digits leave the extended range before the exponent is applied.
        Refused("DigitsOverflowBeforeExponent", "1" + std::string(5000, '0') + "E-4999"),
        Refused("WrongMark", "1~5"),
        Refused("Empty", ""),
        Refused("OneSpace", " "),
        Refused("LonePlus", "+"),
        Refused("LoneMinus", "-"),
        Refused("ExponentWithoutMantissa", "E5"),
        Refused("SignThenExponent", "+E5"),
        Refused("SecondMark", "1#5#3"),
        Refused("GroupingSpace", "1 234"),
        Refused("SpaceAfterSign", "- 5"),
        Refused("TwoSigns", "+-5"),
        Refused("TwoExponentSigns", "1E+-5"),
        Refused("Tab", "\t5"),
        Refused("NoBreakSpace", "\xC2\xA0"
                                "5"),
        Refused("Unit", "5 kg"),
        Refused("SecondE", "1E5E5"),
        Refused("InvalidUtf8", "5\xFF"),
        Refused("HalfOfTwoByteMark", "1\xD9"
                                     "5"),
        Refused("EmbeddedNul", std::string("5\0", 2)),
    };
    return cases;
}

class ParseNumberCase : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(ParseNumberCase, GivesTheRequiredOutcome)
{
    const TParseCase& c = ParseCases()[std::get<0>(GetParam())];
    const TMark& mark = Marks[std::get<1>(GetParam())];
    const std::string text = WithMark(c.text, mark);
    switch (c.outcome) {
    case TOutcome::Value:
        EXPECT_TRUE(SameDouble(c.value, ParseNumber(text, mark.code)));
        break;
    case TOutcome::NotANumber:
        try {
            const double d = ParseNumber(text, mark.code);
            ADD_FAILURE() << "accepted as " << Describe(d);
        } catch (const ConversionError& e) {
            // The message quotes the text exactly, spaces and all.
            if (text.find('\0') == std::string::npos) {
                EXPECT_EQ("'" + text + "' is not a valid floating point value", e.what());
            }
        }
        break;
    case TOutcome::Overflow:
        try {
            const double d = ParseNumber(text, mark.code);
            ADD_FAILURE() << "accepted as " << Describe(d);
        } catch (const ArithmeticFault& e) {
            EXPECT_EQ(TArithmeticFaultKind::Overflow, e.Kind());
            EXPECT_STREQ("Floating point overflow", e.what());
        }
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseNumberCase,
                         ::testing::Combine(::testing::Range(std::size_t{0}, ParseCases().size()),
                                            ::testing::Range(std::size_t{0}, std::size(Marks))),
                         [](const auto& testParam) {
                             return std::string(ParseCases()[std::get<0>(testParam.param)].name) + "_" +
                                    Marks[std::get<1>(testParam.param)].name;
                         });

TEST(ParseNumber, KeepsTheArithmeticMode)
{
    ResetArithmeticMode();
    for (const char* text : {"1E-4999", "1E4931", "1E4999", "850896367405E-29", "x"}) {
        try {
            (void)ParseNumber(text, U',');
        } catch (const std::exception&) {
        }
        EXPECT_TRUE(InDefaultArithmeticMode()) << text;
    }
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

// The encodings of the powers of ten are what the compiler makes of the
// decimal literals for the x87 format.
TEST(DecimalScale, PowersOfTenAreTheX87Literals)
{
    const long double units[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
                                   1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
                                   1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
    const long double thirtyTwos[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
                                        1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
    const long double fiveTwelves[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                         1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};
    for (int k = 0; k < 32; ++k) {
        EXPECT_TRUE(SameAsLiteral(DecimalScale::Units[k], units[k])) << "10^" << k;
    }
    for (int k = 0; k < 16; ++k) {
        EXPECT_TRUE(SameAsLiteral(DecimalScale::ThirtyTwos[k], thirtyTwos[k])) << "10^" << 32 * k;
    }
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(SameAsLiteral(DecimalScale::FiveTwelves[k], fiveTwelves[k])) << "10^" << 512 * k;
    }
}

#endif

struct TFormatCase {
    const char* name;
    double value;
    const char* text;  // '#' stands for the decimal mark
};

const TFormatCase FormatCases[] = {
    {"Zero", 0.0, "0"},
    {"MinusZero", -0.0, "0"},
    {"GasConstant", 8.31, "8#31"},
    {"Negative", -2.5, "-2#5"},
    {"Integer", 100.0, "100"},
    {"SmallestFixed", 0.0001, "0#0001"},
    {"SmallFixedDigits", 0.000123, "0#000123"},
    {"LargestScientificBelowOne", 0.00001, "1E-5"},
    {"NegativeScientific", -0.00001, "-1E-5"},
    {"Boltzmann", 1.38e-23, "1#38E-23"},
    {"Avogadro", 6.02e23, "6#02E23"},
    {"TwoThirds", 2.0 / 3.0, "0#666666666666667"},
    {"FifteenNines", 999999999999999.0, "999999999999999"},
    {"HalfRoundsUp", 100000000000000.5, "100000000000001"},
    {"CarryRaisesExponent", 999999999999999.5, "1E15"},
    {"PadsWithZeros", 100000000000000.0, "100000000000000"},
    {"IntegerWithFraction", 1234.5, "1234#5"},
    {"FifteenDigitsWithFraction", 12345678901234.5, "12345678901234#5"},
    {"OneE15", 1e15, "1E15"},
    {"SixteenDigits", 1000000000000005.0, "1#00000000000001E15"},
    {"OneE17", 1e17, "1E17"},
    {"ThreeDigitExponent", 1e100, "1E100"},
    {"ThreeDigitNegativeExponent", 1.5e-100, "1#5E-100"},
    {"LargestDouble", DBL_MAX, "1#79769313486232E308"},
    {"SmallestSubnormal", 4.9406564584124654e-324, "4#94065645841247E-324"},
    {"SmallestNormal", 2.2250738585072014e-308, "2#2250738585072E-308"},
    // Fraction of the 15th digit 0.49945...: below the 18-digit halfway point, down.
    {"JustBelowEighteenDigitHalf", 3.001406060475595, "3#00140606047559"},
    // Fraction 0.49950...: 18 digits round to ...500, and that rounds up.
    {"EighteenDigitsRoundToHalf", 6.518227482598145, "6#51822748259815"},
    {"EighteenDigitsRoundToHalfSmall", 0.05036742772000255, "0#0503674277200026"},
};

class FormatNumberCase : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(FormatNumberCase, GivesTheRequiredText)
{
    const TFormatCase& c = FormatCases[std::get<0>(GetParam())];
    const TMark& mark = Marks[std::get<1>(GetParam())];
    EXPECT_EQ(WithMark(c.text, mark), FormatNumber(c.value, mark.code)) << Describe(c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatNumberCase,
                         ::testing::Combine(::testing::Range(std::size_t{0}, std::size(FormatCases)),
                                            ::testing::Range(std::size_t{0}, std::size(Marks))),
                         [](const auto& testParam) {
                             return std::string(FormatCases[std::get<0>(testParam.param)].name) + "_" +
                                    Marks[std::get<1>(testParam.param)].name;
                         });

TEST(DecimalMarkFor, TakesASingleCharacterOnly)
{
    EXPECT_EQ(U',', DecimalMarkFor(U","));
    EXPECT_EQ(U'\u066B', DecimalMarkFor(U"\u066B"));
    EXPECT_EQ(U'.', DecimalMarkFor(U""));
    EXPECT_EQ(U'.', DecimalMarkFor(U",,"));
    EXPECT_EQ(U'.', DecimalMarkFor(std::u32string(1, char32_t{0xD800})));
    EXPECT_EQ(U'.', DecimalMarkFor(std::u32string(1, char32_t{0x110000})));
}

TEST(DecimalMark, FourByteMarkWorksBothWays)
{
    const char32_t mark = U'\U0001D7D9';  // outside the basic plane: four bytes of UTF-8
    EXPECT_EQ("2\xF0\x9D\x9F\x99"
              "5",
              FormatNumber(2.5, mark));
    EXPECT_TRUE(SameDouble(2.5, ParseNumber("2\xF0\x9D\x9F\x99"
                                            "5",
                                            mark)));
    EXPECT_THROW((void)ParseNumber("2\xF0\x9D\x9F"
                                   "5",
                                   mark),
                 ConversionError);
}

}  // namespace
