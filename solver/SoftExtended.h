// The x87 80-bit extended format computed on 64-bit integers, for targets
// whose long double is something else: the same values, the same rounding
// (64-bit significand, to nearest, ties to even, gradual underflow to the
// format's subnormals) and the same trapped conditions, raised at the
// operation. Values are always finite: where the hardware would produce an
// infinity or a NaN, the operation throws instead.
#pragma once

#include "ArithmeticFault.h"
#include "Bits.h"

#include <bit>
#include <cstdint>
#include <stdexcept>

// The x87 encoding of a finite value: a biased exponent below 0x7FFF, and a
// leading significand bit that is set exactly when the exponent is not 0.
constexpr bool IsFiniteExtendedEncoding(unsigned biasedExponent, std::uint64_t significand) noexcept
{
    return biasedExponent < 0x7FFF && ((significand >> 63) != 0) == (biasedExponent != 0);
}

class TSoftExtended {
public:
    using u64 = std::uint64_t;

    // A double or a float loads exactly, and implicitly; an infinity or a NaN
    // raises the fault that the first operation on it would.
    constexpr TSoftExtended(double value)  // NOLINT(google-explicit-constructor): loads exactly
        : TSoftExtended(FromDoubleBits(Bits::BitCast<u64>(value)))
    {
    }
    constexpr TSoftExtended(float value)  // NOLINT(google-explicit-constructor): loads exactly
        : TSoftExtended(FromFloatBits(Bits::BitCast<std::uint32_t>(value)))
    {
    }

    // The value of the x87 encoding; std::invalid_argument for one that is
    // not a finite value in canonical form.
    static constexpr TSoftExtended FromBits(bool negative, unsigned biasedExponent, u64 significand)
    {
        if (!IsFiniteExtendedEncoding(biasedExponent, significand)) {
            throw std::invalid_argument("not a finite 80-bit extended encoding");
        }
        return TSoftExtended(negative, biasedExponent, significand);
    }

    constexpr bool Negative() const noexcept { return (signAndExponent_ >> 15) != 0; }
    constexpr unsigned BiasedExponent() const noexcept { return signAndExponent_ & 0x7FFFu; }
    constexpr u64 Significand() const noexcept { return significand_; }

    friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b) { return Add(a, b, false); }
    friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return Add(a, b, true); }
    friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b) { return Multiply(a, b); }
    friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b) { return Divide(a, b); }

    // Rounds to the nearest double (ties to even, gradual underflow, zeros
    // keep their sign); a magnitude of 2^1024 - 2^970 or more raises the
    // overflow fault.
    friend double RoundToDouble(TSoftExtended x);

private:
    constexpr TSoftExtended(bool negative, unsigned biasedExponent, u64 significand) noexcept
        : significand_(significand),
          signAndExponent_(static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | biasedExponent))
    {
    }

    static constexpr TSoftExtended FromDoubleBits(u64 bits)
    {
        const bool negative = (bits >> 63) != 0;
        const auto exponent = static_cast<unsigned>((bits >> 52) & 0x7FF);
        const u64 fraction = bits & ((u64{1} << 52) - 1);
        if (exponent == 0x7FF) [[unlikely]] {
            RaiseArithmeticFault(fraction == 0 ? TArithmeticFaultKind::Overflow
                                               : TArithmeticFaultKind::InvalidOperation);
        }
        if (exponent != 0) {
            return TSoftExtended(negative, exponent + (16383 - 1023), (fraction | (u64{1} << 52)) << 11);
        }
        if (fraction == 0) {
            return TSoftExtended(negative, 0, 0);
        }
        // A subnormal double is a normal extended value.
        const int shift = std::countl_zero(fraction);
        return TSoftExtended(negative, static_cast<unsigned>(16383 - 1011 - shift), fraction << shift);
    }

    // Rounds (hi + lo / 2^64) * 2^(exponent - 16446) to the format.
    static TSoftExtended Round(bool negative, int exponent, u64 hi, u64 lo);
    // Neither load converts in the floating-point unit, whose mode could
    // treat a subnormal as zero.
    static constexpr TSoftExtended FromFloatBits(std::uint32_t bits)
    {
        const bool negative = (bits >> 31) != 0;
        const unsigned exponent = (bits >> 23) & 0xFF;
        const u64 fraction = bits & 0x7FFFFF;
        if (exponent == 0xFF) [[unlikely]] {
            RaiseArithmeticFault(fraction == 0 ? TArithmeticFaultKind::Overflow
                                               : TArithmeticFaultKind::InvalidOperation);
        }
        if (exponent != 0) {
            return TSoftExtended(negative, exponent + (16383 - 127), (fraction | (u64{1} << 23)) << 40);
        }
        if (fraction == 0) {
            return TSoftExtended(negative, 0, 0);
        }
        const int shift = std::countl_zero(fraction);
        return TSoftExtended(negative, static_cast<unsigned>(16383 - 86 - shift), fraction << shift);
    }

    static TSoftExtended Add(TSoftExtended a, TSoftExtended b, bool subtract);
    static TSoftExtended Multiply(TSoftExtended a, TSoftExtended b);
    static TSoftExtended Divide(TSoftExtended a, TSoftExtended b);

    u64 significand_;
    std::uint16_t signAndExponent_;
};
