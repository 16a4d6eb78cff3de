// The numeric model: rounding an extended result to a stored double, the
// trapped conditions of the extended operations, and the arithmetic mode.
// Every case runs with whichever type TExtended is in the build.
#include "Arithmetic.h"
#include "ExtendedTestSupport.h"
#include "Quantities.h"
#include "X87Literal.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

TExtended X(const char* hex) { return ExtendedFromHex(hex); }

const TExtended Largest = X("0xf.fffffffffffffffp+16380");
const TExtended SmallestNormal = X("0x1p-16382");

// Every test leaves the unit in the default mode, whatever it did to it.
class Arithmetic : public testing::Test {
protected:
    void SetUp() override { ResetArithmeticMode(); }
    void TearDown() override { ResetArithmeticMode(); }
};

// 2^1024 - 2^970 = (2^64 - 2^10) * 2^960: the midpoint between the largest
// double and 2^1024, where rounding to nearest-even goes up.
// The extended values nearest to some decimals.
const char* const Near1e320 = "0xf.d00b897478238d1p-1067";
const char* const Near1e330 = "0xd.953e8624b85dd79p-1100";
const char* const Near1e400 = "0xd.a763fc8cb9ff9e6p+1325";

TEST_F(Arithmetic, RoundToDoubleIsNearestEvenWithGradualUnderflowAndSignedZeros)
{
    struct TCase {
        const char* x;
        double stored;
    };
    const TCase cases[] = {
        {"0x1.fffffffffffffp+1023", DBL_MAX},
        {"0xf.ffffffffffffbafp+1020", DBL_MAX},  // 1.7976931348623158e308
        {"0xfffffffffffffbffp+960", DBL_MAX},    // just below the overflow bound
        {"-0xfffffffffffffbffp+960", -DBL_MAX},
        {"0x1.00000000000008p+0", 1.0},                     // halfway, down to even
        {"0x1.00000000000018p+0", 0x1.0000000000002p+0},    // halfway, up to even
        {"0x1.0000000000000802p+0", 0x1.0000000000001p+0},  // just past halfway
        {"0x1.fffffffffffffffep-1023", 0x1p-1022},          // up into the normals
        {Near1e320, 0x0.00000000007e8p-1022},               // 2024 * 2^-1074
        {"0x1.0000000000000002p-1075", 0x1p-1074},          // just above half the least
        {"0x3p-1075", 0x1p-1073},                           // 1.5 quanta, up to even
        {"0x1p-1075", 0.0},                                 // half the least, down to 0
        {"-0x1p-1075", -0.0},
        {"0x1.fffffffffffffffep-1076", 0.0},  // just below half the least
        {"0x1.8p-1074", 0x1p-1073},           // 1.5 quanta of the least
        {"0x2.8p-1074", 0x1p-1073},           // 2.5 quanta, down to even
        {Near1e330, 0.0},
        {"0x1p-16382", 0.0},
        {"0x1p-16445", 0.0},  // the least extended subnormal
        {"-0x1p-16445", -0.0},
        {"0x0p+0", 0.0},
        {"-0x0p+0", -0.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.x);
        double stored = 1.0;
        EXPECT_NO_THROW(stored = RoundToDouble(X(c.x)));
        EXPECT_TRUE(SameBits(stored, c.stored)) << Describe(stored) << " instead of " << Describe(c.stored);
    }

    EXPECT_FALSE(IsUnknown(RoundToDouble(X(Near1e320))));
    EXPECT_TRUE(IsUnknown(RoundToDouble(X(Near1e330))));
    EXPECT_TRUE(std::signbit(RoundToDouble(X(Near1e330) * TExtended(-1.0f))));
    EXPECT_FALSE(std::signbit(RoundToDouble(X(Near1e330))));
}

TEST_F(Arithmetic, RoundToDoubleOverflowsFromTheBoundOn)
{
    // 2^1024 - 2^970 = (2^64 - 2^10) * 2^960: the midpoint between the
    // largest double and 2^1024, where rounding to nearest-even goes up.
    for (const char* x : {"0xfffffffffffffc00p+960", "-0xfffffffffffffc00p+960", "0x1p+1024", Near1e400,
                          "-0xd.a763fc8cb9ff9e6p+1325", "0xf.fffffffffffffffp+16380", "-0xf.fffffffffffffffp+16380"}) {
        SCOPED_TRACE(x);
        try {
            const double stored = RoundToDouble(X(x));
            ADD_FAILURE() << "stored " << Describe(stored);
        } catch (const ArithmeticFault& fault) {
            EXPECT_EQ(fault.Kind(), TArithmeticFaultKind::Overflow);
            EXPECT_STREQ(fault.what(), "Floating point overflow");
        }
    }
}

TEST_F(Arithmetic, IntermediatesKeepTheExtendedRangeAndPrecision)
{
    const TExtended big = 1e300;
    const TExtended square = big * big;
    EXPECT_TRUE(SameBits(square, TExtended::FromBits(false, 0x47C8, 0x8EB39714297EFF60))) << Describe(square);
    EXPECT_TRUE(SameBits(RoundToDouble(square / big), 1e300));

    const TExtended small = 1e-300;
    EXPECT_TRUE(SameBits(RoundToDouble((small * small) / small), 1e-300));

    // 1/3 to 64 bits, not to 53.
    EXPECT_TRUE(SameBits(TExtended(1.0) / TExtended(3.0), X("0xaaaaaaaaaaaaaaabp-65")));
    // 1e16 + (1 + 2^-11): the 2^-11 is half a unit of extended and goes to
    // even, leaving 1e16 + 1, the midpoint of two doubles, which goes to even
    // again. A wider format keeps the 2^-11 and stores 1e16 + 2.
    EXPECT_TRUE(SameBits(RoundToDouble(TExtended(1e16) + TExtended(1.0 + 0x1p-11)), 1e16));
    // Below the extended range an operation underflows quietly, to the
    // format's subnormals and then to a zero of the result's sign.
    EXPECT_TRUE(SameBits(SmallestNormal * TExtended(0.5f), X("0x1p-16383")));
    EXPECT_TRUE(SameBits(X("0x3p-16445") / TExtended(2.0f), X("0x1p-16444")));  // 1.5 quanta, to even
    EXPECT_TRUE(SameBits(SmallestNormal * SmallestNormal, X("0x0p+0")));
    EXPECT_TRUE(SameBits(SmallestNormal * X("-0x1p-100"), X("-0x0p+0")));
    // An exact zero difference is +0; -0 only as the sum of two -0.
    EXPECT_TRUE(SameBits(TExtended(1e300) - TExtended(1e300), X("0x0p+0")));
    EXPECT_TRUE(SameBits(TExtended(-0.0) - TExtended(0.0), X("-0x0p+0")));
    EXPECT_TRUE(SameBits(TExtended(-0.0) + TExtended(0.0), X("0x0p+0")));
}

TEST_F(Arithmetic, TrappedConditionsRaiseAtTheOperation)
{
    struct TCase {
        const char* name;
        std::function<TExtended()> operation;
        TArithmeticFaultKind kind;
        const char* message;
    };
    const TExtended zero = 0.0, one = 1.0, largest = Largest;
    const TCase cases[] = {
        {"1 / 0", [&] { return one / zero; }, TArithmeticFaultKind::DivisionByZero, "Floating point division by zero"},
        {"-1 / 0", [&] { return TExtended(-1.0) / zero; }, TArithmeticFaultKind::DivisionByZero,
         "Floating point division by zero"},
        {"1e-310 / -0", [&] { return TExtended(1e-310) / TExtended(-0.0); }, TArithmeticFaultKind::DivisionByZero,
         "Floating point division by zero"},
        {"0 / 0", [&] { return zero / zero; }, TArithmeticFaultKind::InvalidOperation,
         "Invalid floating point operation"},
        {"max * 2", [&] { return largest * TExtended(2.0f); }, TArithmeticFaultKind::Overflow,
         "Floating point overflow"},
        {"max / 0.5", [&] { return largest / TExtended(0.5f); }, TArithmeticFaultKind::Overflow,
         "Floating point overflow"},
        {"max + max", [&] { return largest + largest; }, TArithmeticFaultKind::Overflow, "Floating point overflow"},
        {"-max - max", [&] { return (zero - largest) - largest; }, TArithmeticFaultKind::Overflow,
         "Floating point overflow"},
        {"max + max / 2^64, rounding up", [&] { return largest + largest / X("0x1p+64"); },
         TArithmeticFaultKind::Overflow, "Floating point overflow"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const TExtended result = c.operation();
            ADD_FAILURE() << "gave " << Describe(result);
        } catch (const ArithmeticFault& fault) {
            EXPECT_EQ(fault.Kind(), c.kind);
            EXPECT_STREQ(fault.what(), c.message);
        }
    }
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

std::string Hex(long double x)
{
    char text[48];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

void LoadX87ControlWord(std::uint16_t word) { __asm__ __volatile__("fldcw %0" : : "m"(word) : "memory"); }

void LoadMxcsr(std::uint32_t word) { __asm__ __volatile__("ldmxcsr %0" : : "m"(word) : "memory"); }

struct TSample {
    long double third;
    double thirdDouble;
    double halfTiny;
};

// A few operations whose results depend on the mode: 1/3 in extended and in
// double, and a subnormal product. The results go through volatiles so that
// the compiler cannot move the operations past a change of mode.
TSample Sample()
{
    volatile long double one = 1.0L, three = 3.0L;
    volatile double oneDouble = 1.0, threeDouble = 3.0, tiny = 1e-310, half = 0.5;
    volatile long double third = one / three;
    volatile double thirdDouble = oneDouble / threeDouble;
    volatile double halfTiny = tiny * half;
    return {third, thirdDouble, halfTiny};
}

bool IsDefaultSample(const TSample& s)
{
    return s.third == 0xaaaaaaaaaaaaaaabp-65L && SameBits(s.thirdDouble, 0x1.5555555555555p-2) &&
           SameBits(s.halfTiny, 0x0.0093445b87316p-1022);
}

// What another library might leave behind: a 53-bit x87, rounding upwards,
// or SSE flushing subnormals to zero. A disturbance of the x87 alone counts
// only when the x87 computes TExtended.
TEST_F(Arithmetic, ResetRestoresTheDefaultModeAfterAnyDisturbance)
{
    ASSERT_TRUE(IsDefaultSample(Sample()));
    struct TCase {
        const char* name;
        std::function<void()> disturb;
        bool x87Only;
    };
    const TCase cases[] = {
        {"53-bit precision", [] { LoadX87ControlWord(0x027F); }, true},
        {"rounding upwards", [] { ASSERT_EQ(std::fesetround(FE_UPWARD), 0); }, false},
        {"53-bit precision and rounding upwards",
         [] {
             LoadX87ControlWord(0x027F);
             ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
         },
         false},
        {"flush to zero, denormals are zero", [] { LoadMxcsr(0x1F80 | 0x8040); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.disturb();
        EXPECT_EQ(InDefaultArithmeticMode(), c.x87Only && !ExtendedIsHardware);
        const TSample disturbed = Sample();
        ResetArithmeticMode();
        EXPECT_FALSE(IsDefaultSample(disturbed)) << "the disturbance should show";
        EXPECT_TRUE(InDefaultArithmeticMode());
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        const TSample restored = Sample();
        EXPECT_TRUE(IsDefaultSample(restored))
            << Hex(restored.third) << " " << Hex(restored.thirdDouble) << " " << Hex(restored.halfTiny);
    }

    // Under 53 bits rounding upwards, 1/3 is the double just above it.
    LoadX87ControlWord(0x027F);
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    const long double third = Sample().third;
    ResetArithmeticMode();
    EXPECT_EQ(third, 0x1.5555555555556p-2L) << Hex(third);
}

// The software type holds no state in either unit: whatever mode they are
// left in, it computes the same bits.
TEST_F(Arithmetic, SoftwareTypeIgnoresTheUnitsMode)
{
    LoadX87ControlWord(0x0A7F);           // 53 bits, rounding upwards
    LoadMxcsr(0x1F80 | 0x8040 | 0x4000);  // flush to zero, denormals are zero, rounding upwards
    const TSoftExtended third = TSoftExtended(1.0) / TSoftExtended(3.0);
    const double halfTiny = RoundToDouble(TSoftExtended(1e-310) * TSoftExtended(0.5));
    const TSoftExtended tie = TSoftExtended(1e16) + TSoftExtended(1.0 + 0x1p-11);
    volatile float subnormalFloat = 0x1p-140f;
    const TSoftExtended loaded = TSoftExtended(subnormalFloat);
    ResetArithmeticMode();
    EXPECT_EQ(loaded.BiasedExponent(), 16383u - 140u);
    EXPECT_EQ(third.Significand(), 0xaaaaaaaaaaaaaaabULL);
    EXPECT_TRUE(SameBits(halfTiny, 0x0.0093445b87316p-1022)) << Describe(halfTiny);
    EXPECT_EQ(tie.Significand(), 0x8E1BC9BF04000400ULL);  // 1e16 + 1, the tie gone to even
}

// The encodings of the constants are what the compiler makes of the decimal
// literals for the x87 format.
TEST(Constants, AreTheX87Literals)
{
    EXPECT_TRUE(SameAsLiteral(GasConstant, 8.31L));
    EXPECT_TRUE(SameAsLiteral(BoltzmannConstant, 1.38e-23L));
    EXPECT_TRUE(SameAsLiteral(AvogadroNumber, 6.02e23L));
    EXPECT_TRUE(SameAsLiteral(OneThird, 1.0L / 3.0L));
    EXPECT_TRUE(SameAsLiteral(TwoThirds, 2.0L / 3.0L));
    EXPECT_TRUE(SameAsLiteral(EnergyPerMoleKelvin, 12.465L));
}

TEST_F(Arithmetic, ResetDiscardsPendingConditions)
{
    ASSERT_EQ(std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID | FE_INEXACT), 0);
    ResetArithmeticMode();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

#endif

}  // namespace
