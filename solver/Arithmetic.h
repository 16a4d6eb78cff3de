// The numeric model of the solver: 80-bit extended intermediates, doubles in
// store, and overflow / division by zero / invalid operation as errors.
//
// Everything that computes goes through TExtended and RoundToDouble. Where
// long double is the x87 80-bit format, TExtended holds one; everywhere else
// (and with FIZIKA_SOFT_EXTENDED) it is the software type of SoftExtended.h,
// which gives the same bits.
#pragma once

#include "ArithmeticFault.h"
#include "BinaryFormats.h"
#include "Bits.h"
#include "SoftExtended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

static_assert(DBL_MANT_DIG == 53, "double must be IEEE binary64");

#if !defined(FIZIKA_SOFT_EXTENDED) && LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
#define FIZIKA_HARDWARE_EXTENDED 1
#else
#define FIZIKA_HARDWARE_EXTENDED 0
#endif

#if FIZIKA_HARDWARE_EXTENDED

// One extended-precision value in the x87 unit. The operators round to
// extended (64-bit significand, ties to even) and report a trapped condition
// at the operation that meets it, as a check of the result rather than a
// hardware signal.
class TExtended {
public:
    constexpr TExtended(double value) noexcept : value_(value) {}  // NOLINT(google-explicit-constructor): loads exactly
    constexpr TExtended(float value) noexcept : value_(value) {}   // NOLINT(google-explicit-constructor): loads exactly

    // The value of the x87 encoding; std::invalid_argument for one that is
    // not a finite value in canonical form.
    static constexpr TExtended FromBits(bool negative, unsigned biasedExponent, std::uint64_t significand)
    {
        if (!IsFiniteExtendedEncoding(biasedExponent, significand)) {
            throw std::invalid_argument("not a finite 80-bit extended encoding");
        }
        const auto signAndExponent = static_cast<std::uint16_t>((negative ? Extended::SignBit : 0u) | biasedExponent);
        return TExtended(Bits::BitCast<long double>(TLayout{significand, signAndExponent, {}}));
    }

    bool Negative() const noexcept { return (Layout().signAndExponent & Extended::SignBit) != 0; }
    unsigned BiasedExponent() const noexcept { return Layout().signAndExponent & Extended::ExponentMask; }
    std::uint64_t Significand() const noexcept { return Layout().significand; }

    friend TExtended operator-(TExtended a) noexcept { return TExtended(-a.value_); }
    friend TExtended operator*(TExtended a, TExtended b) { return Checked(a.value_ * b.value_); }
    friend TExtended operator+(TExtended a, TExtended b) { return Checked(a.value_ + b.value_); }
    friend TExtended operator-(TExtended a, TExtended b) { return Checked(a.value_ - b.value_); }
    friend TExtended operator/(TExtended a, TExtended b)
    {
        if (b.value_ == 0.0L) {
            RaiseArithmeticFault(a.value_ == 0.0L ? TArithmeticFaultKind::InvalidOperation
                                                  : TArithmeticFaultKind::DivisionByZero);
        }
        return Checked(a.value_ / b.value_);
    }

    // Rounds to the nearest double (ties to even, gradual underflow, zeros
    // keep their sign). A magnitude of 2^1024 - 2^970 or more raises the
    // overflow fault.
    friend double RoundToDouble(TExtended x)
    {
        const double d = static_cast<double>(x.value_);
        if (std::isinf(d)) [[unlikely]] {
            RaiseArithmeticFault(TArithmeticFaultKind::Overflow);
        }
        return d;
    }

private:
    // The x87 layout in memory, padded to the size of long double.
    struct TLayout {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        unsigned char padding[sizeof(long double) - Extended::EncodingBytes];
    };

    constexpr explicit TExtended(long double value) noexcept : value_(value) {}

    TLayout Layout() const noexcept
    {
        TLayout layout{};
        std::memcpy(&layout, &value_, Extended::EncodingBytes);
        return layout;
    }

    static TExtended Checked(long double r)
    {
        if (!std::isfinite(r)) [[unlikely]] {
            RaiseArithmeticFault(std::isnan(r) ? TArithmeticFaultKind::InvalidOperation
                                               : TArithmeticFaultKind::Overflow);
        }
        return TExtended(r);
    }

    long double value_;
};

#else

using TExtended = TSoftExtended;

#endif

// True when TExtended is the x87 unit's own type (the reference the software
// type is checked against).
inline constexpr bool ExtendedIsHardware = FIZIKA_HARDWARE_EXTENDED != 0;

// On x86, puts the x87 and SSE units into the default mode: 64-bit precision,
// round to nearest, every condition masked (faults are found by checks,
// above), no pending condition, no flush-to-zero. Throws std::logic_error when
// the units do not hold that mode afterwards. Elsewhere there is nothing the
// core depends on to reset.
void ResetArithmeticMode();

// True when the parts of the unit that the core's results depend on are in
// the default mode; start-up and tests check it. On x86 these are the SSE
// unit, which holds and compares every double (denormals-are-zero would make
// a subnormal quantity unknown), and the x87 unit when it computes TExtended.
// Elsewhere the extended values are computed in software and doubles are only
// loaded, stored and compared, so no mode matters and this is always true.
bool InDefaultArithmeticMode();
