// The numeric model: rounding an extended result to a stored double, the
// trapped conditions of the extended operations, and the arithmetic mode.
#include "Arithmetic.h"
#include "Quantities.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace {

std::string Hex(long double x)
{
    char text[48];
    std::snprintf(text, sizeof text, "%La", x);
    return text;
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Every test leaves the unit in the default mode, whatever it did to it.
class Arithmetic : public testing::Test {
protected:
    void SetUp() override { ResetArithmeticMode(); }
    void TearDown() override { ResetArithmeticMode(); }
};

// 2^1024 - 2^970 = (2^64 - 2^10) * 2^960: the midpoint between the largest
// double and 2^1024, where rounding to nearest-even goes up.
constexpr long double OverflowBound = 0xfffffffffffffc00p+960L;
constexpr long double JustBelowOverflowBound = 0xfffffffffffffbffp+960L;

TEST_F(Arithmetic, RoundToDoubleIsNearestEvenWithGradualUnderflowAndSignedZeros)
{
    struct TCase {
        long double x;
        double stored;
    };
    const TCase cases[] = {
        {0x1.fffffffffffffp+1023L, DBL_MAX},
        {1.7976931348623158e308L, DBL_MAX},
        {JustBelowOverflowBound, DBL_MAX},
        {-JustBelowOverflowBound, -DBL_MAX},
        {0x1.00000000000008p+0L, 1.0},                     // halfway, down to even
        {0x1.00000000000018p+0L, 0x1.0000000000002p+0},    // halfway, up to even
        {0x1.0000000000000802p+0L, 0x1.0000000000001p+0},  // just past halfway
        {0x1.fffffffffffffffep-1023L, 0x1p-1022},          // up into the normals
        {1e-320L, 0x0.00000000007e8p-1022},                // 2024 * 2^-1074
        {0x1.0000000000000002p-1075L, 0x1p-1074},          // just above half the least
        {0x3p-1075L, 0x1p-1073},                           // 1.5 quanta, up to even
        {0x1p-1075L, 0.0},                                 // half the least, down to 0
        {-0x1p-1075L, -0.0},
        {1e-330L, 0.0},
        {-1e-330L, -0.0},
        {LDBL_MIN, 0.0},
        {0.0L, 0.0},
        {-0.0L, -0.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Hex(c.x));
        double stored = 1.0;
        EXPECT_NO_THROW(stored = RoundToDouble(c.x));
        EXPECT_TRUE(SameBits(stored, c.stored)) << Hex(stored) << " instead of " << Hex(c.stored);
    }

    EXPECT_FALSE(IsUnknown(RoundToDouble(1e-320L)));
    EXPECT_TRUE(IsUnknown(RoundToDouble(1e-330L)));
    EXPECT_TRUE(IsUnknown(RoundToDouble(-1e-330L)));
    EXPECT_TRUE(std::signbit(RoundToDouble(-1e-330L)));
    EXPECT_FALSE(std::signbit(RoundToDouble(1e-330L)));
}

TEST_F(Arithmetic, RoundToDoubleOverflowsFromTheBoundOn)
{
    for (long double x : {OverflowBound, -OverflowBound, 0x1p+1024L, 1e400L, -1e400L, LDBL_MAX, -LDBL_MAX}) {
        SCOPED_TRACE(Hex(x));
        try {
            const double stored = RoundToDouble(x);
            ADD_FAILURE() << "stored " << Hex(stored);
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
    EXPECT_GT(square.Value(), static_cast<long double>(DBL_MAX));
    EXPECT_TRUE(SameBits(RoundToDouble(square / big), 1e300));

    const TExtended small = 1e-300;
    EXPECT_TRUE(SameBits(RoundToDouble((small * small) / small), 1e-300));

    // 1/3 to 64 bits, not to 53.
    EXPECT_EQ((TExtended(1.0) / TExtended(3.0)).Value(), 0xaaaaaaaaaaaaaaabp-65L);
    // Below the extended range an operation underflows quietly.
    EXPECT_EQ((TExtended(LDBL_MIN) * TExtended(LDBL_MIN)).Value(), 0.0L);
    EXPECT_EQ((TExtended(1e300) - TExtended(1e300)).Value(), 0.0L);
}

TEST_F(Arithmetic, TrappedConditionsRaiseAtTheOperation)
{
    struct TCase {
        const char* name;
        std::function<TExtended()> operation;
        TArithmeticFaultKind kind;
        const char* message;
    };
    const TExtended zero = 0.0, one = 1.0, largest = LDBL_MAX;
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
        {"-max - max", [&] { return TExtended(-LDBL_MAX) - largest; }, TArithmeticFaultKind::Overflow,
         "Floating point overflow"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const TExtended result = c.operation();
            ADD_FAILURE() << "gave " << Hex(result.Value());
        } catch (const ArithmeticFault& fault) {
            EXPECT_EQ(fault.Kind(), c.kind);
            EXPECT_STREQ(fault.what(), c.message);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)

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
// or SSE flushing subnormals to zero.
TEST_F(Arithmetic, ResetRestoresTheDefaultModeAfterAnyDisturbance)
{
    ASSERT_TRUE(IsDefaultSample(Sample()));
    struct TCase {
        const char* name;
        std::function<void()> disturb;
    };
    const TCase cases[] = {
        {"53-bit precision", [] { LoadX87ControlWord(0x027F); }},
        {"rounding upwards", [] { ASSERT_EQ(std::fesetround(FE_UPWARD), 0); }},
        {"53-bit precision and rounding upwards",
         [] {
             LoadX87ControlWord(0x027F);
             ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
         }},
        {"flush to zero, denormals are zero", [] { LoadMxcsr(0x1F80 | 0x8040); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.disturb();
        EXPECT_FALSE(InDefaultArithmeticMode());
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

TEST_F(Arithmetic, ResetDiscardsPendingConditions)
{
    ASSERT_EQ(std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID | FE_INEXACT), 0);
    ResetArithmeticMode();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

#endif

}  // namespace
