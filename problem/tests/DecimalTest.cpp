// The exact decimal, and the texts of an answer. Doubles are compared bit
// for bit.
#include "Decimal.h"

#include "ArithmeticFault.h"
#include "Bits.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

TDecimal D(const char* text) { return TDecimal::FromText(text); }

std::string Show(const TDecimal& d)
{
    return (d.Negative() ? "-" : "") + (d.IsZero() ? "0" : d.Digits()) + "e" + std::to_string(d.Exponent());
}

std::uint64_t BitsOf(double d) { return Bits::BitCast<std::uint64_t>(d); }

}  // namespace

TEST(Decimal, KeepsOneFormForOneValue)
{
    EXPECT_EQ(Show(TDecimal(false, "0016000", -6)), "16e-3");
    EXPECT_EQ(TDecimal(false, "0016000", -6), D("0.016"));
    EXPECT_EQ(TDecimal(true, "000", 5), TDecimal());
    EXPECT_FALSE((-TDecimal()).Negative());
    EXPECT_EQ(Show(D("-1.6e-19")), "-16e-20");
    EXPECT_EQ(Show(D("100000")), "1e5");
    for (const char* bad : {"", "-", "1,5", "e5", "1e", "1e-", "1.2.3", "1e12345", "+1", "1 "}) {
        EXPECT_THROW(D(bad), std::invalid_argument) << bad;
    }
    EXPECT_THROW(TDecimal(false, "1a", 0), std::invalid_argument);
}

TEST(Decimal, AddsAndMultipliesExactly)
{
    struct TCase {
        const char* a;
        char operation;
        const char* b;
        const char* result;
    };
    const TCase cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"27", '+', "273", "300"},
        {"-300", '+', "273", "-27"},
        {"273", '+', "-300", "-27"},
        {"-27", '+', "27", "0"},
        {"-0.002", '+', "0", "-0.002"},
        {"0", '+', "-0.002", "-0.002"},
        {"999.9", '+', "0.1", "1000"},
        {"1000", '+', "-0.001", "999.999"},
        {"0.000001", '+', "1e6", "1000000.000001"},
        {"1.6e-19", '*', "2.5e25", "4e6"},
        {"-0.5", '*', "0.5", "-0.25"},
        {"-0.5", '*', "-0.5", "0.25"},
        {"0", '*', "-3", "0"},
        {"133.3", '*', "760", "101308"},
        {"123456789", '*', "987654321", "121932631112635269"},
        {"0.5e3", '*', "0.5e3", "250000"},
    };
    for (const TCase& c : cases) {
        const TDecimal result = c.operation == '+' ? D(c.a) + D(c.b) : D(c.a) * D(c.b);
        EXPECT_EQ(Show(result), Show(D(c.result))) << c.a << ' ' << c.operation << ' ' << c.b;
    }
}

TEST(Decimal, HoldsADoubleExactly)
{
    EXPECT_EQ(Show(TDecimal::FromDouble(0.1)), "1000000000000000055511151231257827021181583404541015625e-55");
    EXPECT_EQ(Show(TDecimal::FromDouble(1e23)), "99999999999999991611392e0");
    EXPECT_EQ(Show(TDecimal::FromDouble(-1.5)), "-15e-1");
    EXPECT_EQ(Show(TDecimal::FromDouble(0x1p60)), "1152921504606846976e0");
    EXPECT_EQ(TDecimal::FromDouble(-0.0), TDecimal());
    // The least subnormal, 2^-1074: 751 significant digits from 10^-324 on.
    const TDecimal least = TDecimal::FromDouble(0x1p-1074);
    EXPECT_EQ(least.Digits().size(), 751u);
    EXPECT_EQ(least.Magnitude(), -324);
    EXPECT_EQ(least.Digits().substr(0, 17), "49406564584124654");
    EXPECT_EQ(TDecimal::FromDouble(DBL_MAX).Magnitude(), 308);
    EXPECT_THROW(TDecimal::FromDouble(INFINITY), std::invalid_argument);
    EXPECT_THROW(TDecimal::FromDouble(NAN), std::invalid_argument);
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    const struct {
        const char* value;
        int digits;
        const char* rounded;
    } cases[] = {
        {"1.125", 3, "1.13"}, {"-1.125", 3, "-1.13"}, {"1.1249999", 3, "1.12"},
        {"999.5", 3, "1000"}, {"-999.5", 3, "-1000"}, {"0.0160", 3, "0.016"},
        {"5", 1, "5"},        {"0.00995", 2, "0.01"}, {"123456789", 1, "100000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(D(c.value).RoundedTo(c.digits)), Show(D(c.rounded))) << c.value << " to " << c.digits;
    }
    EXPECT_THROW(D("1").RoundedTo(0), std::invalid_argument);
    const auto even = TDecimal::TTies::ToEven;
    EXPECT_EQ(Show(D("1.125").RoundedTo(3, even)), Show(D("1.12")));
    EXPECT_EQ(Show(D("-1.135").RoundedTo(3, even)), Show(D("-1.14")));
    EXPECT_EQ(Show(D("1.12501").RoundedTo(3, even)), Show(D("1.13")));
    EXPECT_EQ(Show(D("9.5").RoundedTo(1, even)), Show(D("10")));
}

// The double is the one the window reads from the decimal's text: for these
// short values that is the correctly rounded one, as the compiler rounds the
// literal.
TEST(Decimal, ReadsAsTheWindowReadsItsText)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0.04", 0.04},
        {"0.0041", 0.0041},
        {"101308", 101308.0},
        {"1.6e-19", 1.6e-19},
        {"5.6e-21", 5.6e-21},
        {"6.02e23", 6.02e23},
        {"-273", -273.0},
        {"0", 0.0},
        {"1e-400", 0.0},
        {"4.9406564584124654e-324", 0x1p-1074},
        {"1.7976931348623157e308", DBL_MAX},
    };
    for (const auto& c : cases) {
        const double read = D(c.text).ToDouble();
        EXPECT_EQ(BitsOf(read), BitsOf(c.value)) << c.text << " read as " << JsonNumber(read);
        EXPECT_EQ(BitsOf(read), BitsOf(ParseNumber(c.text, U'.'))) << c.text;
    }
    EXPECT_THROW(D("1e400").ToDouble(), ArithmeticFault);
    EXPECT_THROW(D("1.8e308").ToDouble(), ArithmeticFault);
    EXPECT_EQ(D("1e-600").ToDouble(), 0.0);
    EXPECT_THROW(D("1e-5000").ToDouble(), ConversionError);
}

TEST(AnswerText, ThreeSignificantFiguresOfTheExactValue)
{
    const struct {
        double value;
        const char* comma;
    } cases[] = {
        {385.0, "385"},
        {300.0, "300"},
        {1.0, "1,00"},
        {0.016, "0,0160"},
        {12345.0, "12300"},
        {99949.0, "99900"},
        {99950.0, "1,00·10⁵"},
        {100000.0, "1,00·10⁵"},
        {0.001, "0,00100"},
        {0.00099949, "9,99·10⁻⁴"},
        {7.53e25, "7,53·10²⁵"},
        {7.525e25, "7,53·10²⁵"},
        {1.6e-19, "1,60·10⁻¹⁹"},
        {-1.38e-23, "-1,38·10⁻²³"},
        {1.125, "1,13"},
        {-1.125, "-1,13"},
        {0.0, "0"},
        // The double lies just below the tie that its 15-digit text shows:
        // rounding that text would give 0,125, 12,5, 2,68 and 0,00100.
        {0.1245, "0,124"},
        {12.45, "12,4"},
        {2.675, "2,67"},
        {0.0009995, "9,99·10⁻⁴"},
        // ... and here just above it.
        {8.345, "8,35"},
        {0.0345, "0,0345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerText(c.value, U','), c.comma) << JsonNumber(c.value);
    }
    EXPECT_EQ(AnswerText(0.016, U'.'), "0.0160");
    EXPECT_EQ(AnswerText(7.53e25, U'.'), "7.53·10²⁵");
    EXPECT_EQ(FormatNumber(0.1245, U','), "0,1245");
}

TEST(DecimalText, AllDigitsWithTheMark)
{
    EXPECT_EQ(DecimalText(D("0.016"), U','), "0,016");
    EXPECT_EQ(DecimalText(D("101308"), U','), "1,01308·10⁵");
    EXPECT_EQ(DecimalText(D("99999.5"), U'.'), "99999.5");
    EXPECT_EQ(DecimalText(D("-0.000133"), U','), "-1,33·10⁻⁴");
    EXPECT_EQ(DecimalText(D("5e-10"), U','), "5·10⁻¹⁰");
    EXPECT_EQ(DecimalText(D("2"), U',', 3), "2,00");
    EXPECT_EQ(DecimalText(D("0.0012345"), U'\u066B', 2), "0\u066B0012345");
}

TEST(JsonNumber, SeventeenDigitsAsPrintfWrites)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.04, "0.040000000000000001"},
        {300.0, "300"},
        {2.5e25, "2.5000000000000001e+25"},
        {1e-5, "1.0000000000000001e-05"},
        {0.0001, "0.0001"},
        {1.6e-19, "1.5999999999999999e-19"},
        {-1.0 / 3.0, "-0.33333333333333331"},
        {1e16, "10000000000000000"},
        {1e17, "1e+17"},
        {0x1p-1074, "4.9406564584124654e-324"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {0.0, "0"},
        {-0.0, "-0"},
        {773098930887156.125, "773098930887156.12"},
        {773098930887156.375, "773098930887156.38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonNumber(c.value), c.text);
    }
}

#if defined(__GLIBC__)
// glibc prints the exact value correctly rounded, ties to even, and reads it
// back correctly rounded. Half of the random doubles are scaled into
// 2^-80 … 2^80, where those with few bits below the point meet ties.
TEST(JsonNumber, AgreesWithGlibcOnRandomDoubles)
{
    std::mt19937_64 random(20260301);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t bits = random();
        double value = Bits::BitCast<double>(bits);
        if (!std::isfinite(value)) {
            continue;
        }
        if (i % 2 == 0) {
            value =
                std::ldexp(std::fabs(value) / std::ldexp(1.0, std::ilogb(value)), static_cast<int>(bits % 160) - 80);
        }
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.17g", value);
        const std::string text = JsonNumber(value);
        ASSERT_EQ(text, printed) << "bits " << bits;
        ASSERT_EQ(BitsOf(std::strtod(text.c_str(), nullptr)), BitsOf(value)) << text;
    }
}
#endif
