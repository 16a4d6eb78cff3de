// The software extended type against the x87 unit, operation by operation,
// and the wide integer helpers beneath it against the compiler's own.
//
// The comparison with the x87 runs where long double is that format. Each
// kind of operation runs a fixed count, a few seconds in all; for a long run
// set FIZIKA_DIFFERENTIAL_OPERATIONS to the count per kind (for example
// 100000000), and FIZIKA_DIFFERENTIAL_SEED to try other operands.
#include "SoftExtended.h"
#include "Bits.h"
#include "ExtendedOperands.h"
#include "ExtendedTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Bits::u64;

// The wide helpers: the portable paths against the compiler's 128-bit
// arithmetic (or the intrinsics), on random and extreme operands.
TEST(Bits, PortableWideArithmeticAgreesWithTheNativeOne)
{
    TSplitMix64 random(7);
    const u64 extremes[] = {0,           1,      2, 3, 0xFFFFFFFF, u64{1} << 32, (u64{1} << 63) - 1, u64{1} << 63,
                            ~u64{0} - 1, ~u64{0}};
    const auto operand = [&](int k) {
        return k < 10 ? extremes[k] : (random.Next() >> (random.Below(3) == 0 ? random.Below(64) : 0));
    };
    int failures = 0;
    for (int i = 0; i < 200000; ++i) {
        const u64 a = operand(i % 10 == 0 ? static_cast<int>(random.Below(10)) : 10);
        const u64 b = operand(i % 7 == 0 ? static_cast<int>(random.Below(10)) : 10);
        const Bits::TU128 p = Bits::Multiply(a, b);
        const Bits::TU128 q = Bits::PortableMultiply(a, b);
        if ((p.hi != q.hi || p.lo != q.lo) && ++failures <= 10) {
            ADD_FAILURE() << std::hex << a << " * " << b;
        }
        // A divisor above the high word, as the callers guarantee.
        const u64 d = b == 0 ? 1 : b;
        const u64 hi = a % d;
        const u64 lo = operand(10);
        u64 r1 = 0;
        u64 r2 = 0;
        const u64 q1 = Bits::Divide(hi, lo, d, r1);
        const u64 q2 = Bits::PortableDivide(hi, lo, d, r2);
        if ((q1 != q2 || r1 != r2) && ++failures <= 10) {
            ADD_FAILURE() << std::hex << hi << ":" << lo << " / " << d;
        }
    }
    // Known answers, for a target where both paths are the portable one.
    const Bits::TU128 square = Bits::PortableMultiply(~u64{0}, ~u64{0});
    EXPECT_EQ(square.hi, ~u64{0} - 1);
    EXPECT_EQ(square.lo, 1u);
    u64 remainder = 0;
    EXPECT_EQ(Bits::PortableDivide(~u64{0} - 1, 1, ~u64{0}, remainder), ~u64{0});
    EXPECT_EQ(remainder, 0u);
    EXPECT_EQ(Bits::PortableDivide(4, 0x123456789ABCDEF0ULL, 5, remainder), 0xD070DE181EF292FCULL);
    EXPECT_EQ(remainder, 4u);
    EXPECT_EQ(failures, 0);
}

TEST(SoftExtended, RefusesEncodingsThatAreNotFiniteValues)
{
    EXPECT_THROW((void)TSoftExtended::FromBits(false, 0x7FFF, u64{1} << 63), std::invalid_argument);  // infinity
    EXPECT_THROW((void)TSoftExtended::FromBits(false, 16383, 1), std::invalid_argument);              // unnormal
    EXPECT_THROW((void)TSoftExtended::FromBits(false, 0, u64{1} << 63), std::invalid_argument);       // pseudo-denormal
    EXPECT_NO_THROW((void)TSoftExtended::FromBits(true, 0, 1));
}

TEST(SoftExtended, NonFiniteDoublesRaiseWhenLoaded)
{
    const auto kindOf = [](double d) {
        try {
            (void)TSoftExtended(d);
        } catch (const ArithmeticFault& fault) {
            return static_cast<int>(fault.Kind());
        }
        return -1;
    };
    EXPECT_EQ(kindOf(HUGE_VAL), static_cast<int>(TArithmeticFaultKind::Overflow));
    EXPECT_EQ(kindOf(-HUGE_VAL), static_cast<int>(TArithmeticFaultKind::Overflow));
    EXPECT_EQ(kindOf(std::nan("")), static_cast<int>(TArithmeticFaultKind::InvalidOperation));
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

// What follows compares with the x87 unit, so only where there is one.

u64 FromEnvironment(const char* name, u64 otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoull(text, nullptr, 10) : otherwise;
}

TSoftExtended Soft(const TEncoding& e) { return TSoftExtended::FromBits(e.negative, e.exponent, e.significand); }

// An operation's result: a value, or the fault it raised.
struct TOutcome {
    bool faulted = false;
    TArithmeticFaultKind kind = TArithmeticFaultKind::Overflow;
    TEncoding value{false, 0, 0};
    u64 doubleBits = 0;

    bool operator==(const TOutcome& o) const
    {
        return faulted == o.faulted &&
               (faulted ? kind == o.kind
                        : value.negative == o.value.negative && value.exponent == o.value.exponent &&
                              value.significand == o.value.significand && doubleBits == o.doubleBits);
    }
};

TOutcome Fault(TArithmeticFaultKind kind) { return {true, kind, {false, 0, 0}, 0}; }
TOutcome Value(TSoftExtended x) { return {false, {}, {x.Negative(), x.BiasedExponent(), x.Significand()}, 0}; }
TOutcome Stored(double d) { return {false, {}, {false, 0, 0}, Bits::BitCast<u64>(d)}; }

std::string Describe(const TEncoding& e)
{
    char text[48];
    std::snprintf(text, sizeof text, "%c0x%04X:%016llX", e.negative ? '-' : '+', e.exponent,
                  static_cast<unsigned long long>(e.significand));
    return text;
}

std::string Describe(const TOutcome& o)
{
    if (o.faulted) {
        return o.kind == TArithmeticFaultKind::Overflow         ? "overflow"
               : o.kind == TArithmeticFaultKind::DivisionByZero ? "division by zero"
                                                                : "invalid operation";
    }
    char bits[24];
    std::snprintf(bits, sizeof bits, " / 0x%016llx", static_cast<unsigned long long>(o.doubleBits));
    return Describe(o.value) + bits;
}

template <class F>
TOutcome Catching(F operation)
{
    try {
        return operation();
    } catch (const ArithmeticFault& fault) {
        return Fault(fault.Kind());
    }
}

TOutcome SoftOutcome(TOperation operation, const TEncoding& a, const TEncoding& b)
{
    return Catching([&] {
        switch (operation) {
        case TOperation::Add:
            return Value(Soft(a) + Soft(b));
        case TOperation::Subtract:
            return Value(Soft(a) - Soft(b));
        case TOperation::Multiply:
            return Value(Soft(a) * Soft(b));
        case TOperation::Divide:
            return Value(Soft(a) / Soft(b));
        case TOperation::RoundToDouble:
            return Stored(RoundToDouble(Soft(a)));
        case TOperation::LoadDouble:
            break;
        }
        return Value(TSoftExtended(Bits::BitCast<double>(a.significand)));
    });
}

const char* const OperationNames[OperationCount] = {"+", "-", "*", "/", "RoundToDouble", "load"};

long double Native(const TEncoding& e)
{
    long double x = 0.0L;
    unsigned char bytes[10];
    const auto signAndExponent = static_cast<std::uint16_t>((e.negative ? 0x8000u : 0u) | e.exponent);
    std::memcpy(bytes, &e.significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    std::memcpy(&x, bytes, 10);
    return x;
}

TOutcome NativeValue(long double x)
{
    if (std::isnan(x)) {
        return Fault(TArithmeticFaultKind::InvalidOperation);
    }
    if (std::isinf(x)) {
        return Fault(TArithmeticFaultKind::Overflow);
    }
    TEncoding e{};
    std::uint16_t signAndExponent = 0;
    std::memcpy(&e.significand, &x, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    e.negative = (signAndExponent >> 15) != 0;
    e.exponent = signAndExponent & 0x7FFFu;
    return {false, {}, e, 0};
}

TOutcome NativeOutcome(TOperation operation, const TEncoding& a, const TEncoding& b)
{
    const long double x = Native(a);
    const long double y = Native(b);
    switch (operation) {
    case TOperation::Add:
        return NativeValue(x + y);
    case TOperation::Subtract:
        return NativeValue(x - y);
    case TOperation::Multiply:
        return NativeValue(x * y);
    case TOperation::Divide:
        if (y == 0.0L) {
            return Fault(x == 0.0L ? TArithmeticFaultKind::InvalidOperation : TArithmeticFaultKind::DivisionByZero);
        }
        return NativeValue(x / y);
    case TOperation::RoundToDouble: {
        const double d = static_cast<double>(x);
        return std::isinf(d) ? Fault(TArithmeticFaultKind::Overflow) : Stored(d);
    }
    case TOperation::LoadDouble:
        break;
    }
    return NativeValue(static_cast<long double>(Bits::BitCast<double>(a.significand)));
}

TEST(SoftExtended, AgreesWithTheX87Unit)
{
    ResetArithmeticMode();
#ifdef NDEBUG
    constexpr u64 DefaultCount = 1000000;
#else
    constexpr u64 DefaultCount = 200000;  // unoptimised and sanitised builds
#endif
    const u64 count = FromEnvironment("FIZIKA_DIFFERENTIAL_OPERATIONS", DefaultCount);
    const u64 seed = FromEnvironment("FIZIKA_DIFFERENTIAL_SEED", 20240601);
    RecordProperty("seed", std::to_string(seed));
    for (int kind = 0; kind < OperationCount; ++kind) {
        const auto operation = static_cast<TOperation>(kind);
        TOperands operands(seed + static_cast<u64>(kind));
        const auto start = std::chrono::steady_clock::now();
        u64 faults = 0;
        int failures = 0;
        for (u64 i = 0; i < count; ++i) {
            const auto [a, b] = operands.For(operation);
            const TOutcome expected = NativeOutcome(operation, a, b);
            const TOutcome actual = SoftOutcome(operation, a, b);
            faults += expected.faulted ? 1 : 0;
            if (!(expected == actual) && ++failures <= 10) {
                ADD_FAILURE() << OperationNames[kind] << " of " << Describe(a) << ", " << Describe(b) << ": x87 "
                              << Describe(expected) << ", software " << Describe(actual);
            }
        }
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        std::printf("%-14s %llu operations (%llu faults), seed %llu: %d differences, %.2f s\n", OperationNames[kind],
                    static_cast<unsigned long long>(count), static_cast<unsigned long long>(faults),
                    static_cast<unsigned long long>(seed), failures, seconds.count());
        EXPECT_EQ(failures, 0) << OperationNames[kind];
    }
    // Loading a float, exhaustively over its exponents and with random fractions.
    TSplitMix64 random(seed);
    for (std::uint32_t e = 0; e < 255; ++e) {
        for (int k = 0; k < 64; ++k) {
            const auto bits = static_cast<std::uint32_t>((e << 23) | (random.Next() & 0x807FFFFF));
            float f = 0.0f;
            std::memcpy(&f, &bits, 4);
            const TOutcome expected = NativeValue(static_cast<long double>(f));
            const TOutcome actual = Value(TSoftExtended(f));
            EXPECT_TRUE(expected == actual) << f;
        }
    }
}

#endif

}  // namespace
