// The x87 80-bit extended format computed on 64-bit integers, for targets
// whose long double is something else: the same values, the same rounding
// (64-bit significand, to nearest, ties to even, gradual underflow to the
// format's subnormals) and the same trapped conditions, raised at the
// operation. Values are always finite: where the hardware would produce an
// infinity or a NaN, the operation throws instead.
#pragma once

#include "ArithmeticFault.h"
#include "BinaryFormats.h"
#include "Bits.h"

#include <bit>
#include <cstdint>
#include <stdexcept>

// The x87 encoding of a finite value: a biased exponent below all ones, and
// a leading significand bit that is set exactly when the exponent is not 0.
constexpr bool IsFiniteExtendedEncoding(unsigned biasedExponent, Bits::u64 significand) noexcept
{
    return biasedExponent < Extended::ExponentMask &&
           ((significand & Extended::LeadingBit) != 0) == (biasedExponent != 0);
}

class TSoftExtended {
public:
    // A double or a float loads exactly, and implicitly; an infinity or a NaN
    // raises the fault that the first operation on it would.
    constexpr TSoftExtended(double value)  // NOLINT(google-explicit-constructor): loads exactly
        : TSoftExtended(FromDoubleBits(Bits::BitCast<Bits::u64>(value)))
    {
    }
    constexpr TSoftExtended(float value)  // NOLINT(google-explicit-constructor): loads exactly
        : TSoftExtended(FromFloatBits(Bits::BitCast<std::uint32_t>(value)))
    {
    }

    // The value of the x87 encoding; std::invalid_argument for one that is
    // not a finite value in canonical form.
    static constexpr TSoftExtended FromBits(bool negative, unsigned biasedExponent, Bits::u64 significand)
    {
        if (!IsFiniteExtendedEncoding(biasedExponent, significand)) {
            throw std::invalid_argument("not a finite 80-bit extended encoding");
        }
        return TSoftExtended(negative, biasedExponent, significand);
    }

    constexpr bool Negative() const noexcept { return (signAndExponent_ & Extended::SignBit) != 0; }
    constexpr unsigned BiasedExponent() const noexcept { return signAndExponent_ & Extended::ExponentMask; }
    constexpr Bits::u64 Significand() const noexcept { return significand_; }

    // Exact: the sign alone changes, a zero's too.
    friend constexpr TSoftExtended operator-(TSoftExtended a) noexcept
    {
        return TSoftExtended(!a.Negative(), a.BiasedExponent(), a.significand_);
    }
    friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b) { return Add(a, b, false); }
    friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return Add(a, b, true); }
    friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b) { return Multiply(a, b); }
    friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b) { return Divide(a, b); }

    // Rounds to the nearest double (ties to even, gradual underflow, zeros
    // keep their sign); a magnitude of 2^1024 - 2^970 or more raises the
    // overflow fault.
    friend double RoundToDouble(TSoftExtended x);

private:
    constexpr TSoftExtended(bool negative, unsigned biasedExponent, Bits::u64 significand) noexcept
        : significand_(significand),
          signAndExponent_(static_cast<std::uint16_t>((negative ? Extended::SignBit : 0u) | biasedExponent))
    {
    }

    static constexpr TSoftExtended FromDoubleBits(Bits::u64 bits)
    {
        const bool negative = (bits >> 63) != 0;
        const auto exponent = static_cast<unsigned>((bits >> Binary64::FractionBits) & Binary64::ExponentMask);
        const Bits::u64 fraction = bits & Binary64::FractionMask;
        if (exponent == Binary64::ExponentMask) [[unlikely]] {
            RaiseArithmeticFault(fraction == 0 ? TArithmeticFaultKind::Overflow
                                               : TArithmeticFaultKind::InvalidOperation);
        }
        if (exponent != 0) {
            return TSoftExtended(negative, exponent + (Extended::ExponentBias - Binary64::ExponentBias),
                                 (fraction | (Bits::u64{1} << Binary64::FractionBits))
                                     << (Extended::SignificandBits - Binary64::Precision));
        }
        if (fraction == 0) {
            return TSoftExtended(negative, 0, 0);
        }
        // A subnormal double is a normal extended value.
        const int shift = std::countl_zero(fraction);
        return TSoftExtended(negative,
                             static_cast<unsigned>(Extended::BiasedExponentFor(Binary64::QuantumExponent - shift)),
                             fraction << shift);
    }

    // Rounds (hi + lo / 2^64) at the biased exponent to the format: hi is
    // worth hi * 2^(exponent - bias - 63), as a significand would be.
    static TSoftExtended Round(bool negative, int exponent, Bits::u64 hi, Bits::u64 lo);
    // Neither load converts in the floating-point unit, whose mode could
    // treat a subnormal as zero.
    static constexpr TSoftExtended FromFloatBits(std::uint32_t bits)
    {
        const bool negative = (bits >> 31) != 0;
        const unsigned exponent = (bits >> Binary32::FractionBits) & Binary32::ExponentMask;
        const Bits::u64 fraction = bits & Binary32::FractionMask;
        if (exponent == Binary32::ExponentMask) [[unlikely]] {
            RaiseArithmeticFault(fraction == 0 ? TArithmeticFaultKind::Overflow
                                               : TArithmeticFaultKind::InvalidOperation);
        }
        if (exponent != 0) {
            return TSoftExtended(negative, exponent + (Extended::ExponentBias - Binary32::ExponentBias),
                                 (fraction | (Bits::u64{1} << Binary32::FractionBits))
                                     << (Extended::SignificandBits - Binary32::Precision));
        }
        if (fraction == 0) {
            return TSoftExtended(negative, 0, 0);
        }
        const int shift = std::countl_zero(fraction);
        return TSoftExtended(negative,
                             static_cast<unsigned>(Extended::BiasedExponentFor(Binary32::QuantumExponent - shift)),
                             fraction << shift);
    }

    static TSoftExtended Add(TSoftExtended a, TSoftExtended b, bool subtract);
    static TSoftExtended Multiply(TSoftExtended a, TSoftExtended b);
    static TSoftExtended Divide(TSoftExtended a, TSoftExtended b);

    Bits::u64 significand_;
    std::uint16_t signAndExponent_;
};
