#include "SoftExtended.h"

#include "BinaryFormats.h"

#include <utility>

namespace {

using Bits::u64;

constexpr u64 TopBit = u64{1} << 63;

// A finite value as sign, exponent and significand, the significand shifted
// so that its leading bit is bit 63 (subnormals too): the value is
// significand * 2^(exponent - bias - 63), and a zero has significand 0.
struct TParts {
    bool negative;
    int exponent;
    u64 significand;
};

TParts Unpack(bool negative, unsigned biasedExponent, u64 significand) noexcept
{
    if (biasedExponent != 0 || significand == 0) {
        return {negative, static_cast<int>(biasedExponent), significand};
    }
    const int shift = std::countl_zero(significand);
    return {negative, 1 - shift, significand << shift};
}

}  // namespace

// The exact result is (hi + lo / 2^64) * 2^(exponent - bias - 63) with hi's
// leading bit set, except that lo need only be exact in its top bit (the
// half) and in being zero or not.
TSoftExtended TSoftExtended::Round(bool negative, int exponent, u64 hi, u64 lo)
{
    if (exponent < 1) {
        // Below the normal range the quantum stays that of exponent 1.
        const int shift = 1 - exponent;
        const u64 sticky = lo != 0 ? 1 : 0;
        if (shift < 64) {
            lo = (hi << (64 - shift)) | sticky;
            hi >>= shift;
        } else {
            lo = shift == 64 ? hi | sticky : 1;
            hi = 0;
        }
        exponent = 1;
    }
    if ((lo & TopBit) != 0 && ((lo << 1) != 0 || (hi & 1) != 0)) {
        if (++hi == 0) {
            hi = TopBit;
            ++exponent;
        }
    }
    if (exponent > static_cast<int>(Extended::MaxBiasedExponent)) [[unlikely]] {
        RaiseArithmeticFault(TArithmeticFaultKind::Overflow);
    }
    return TSoftExtended(negative, (hi & TopBit) != 0 ? static_cast<unsigned>(exponent) : 0, hi);
}

TSoftExtended TSoftExtended::Add(TSoftExtended a, TSoftExtended b, bool subtract)
{
    TParts x = Unpack(a.Negative(), a.BiasedExponent(), a.significand_);
    TParts y = Unpack(b.Negative() != subtract, b.BiasedExponent(), b.significand_);
    if (y.significand == 0) {
        // x + 0 is x; the sum of two zeros is -0 only when both are.
        return x.significand != 0 ? a : TSoftExtended(x.negative && y.negative, 0, 0);
    }
    if (x.significand == 0) {
        return TSoftExtended(y.negative, b.BiasedExponent(), b.significand_);
    }
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
        std::swap(x, y);
    }

    // y aligned to x as yHi + yLo / 2^64; past 64 bits of shift, what falls
    // off is kept as one sticky bit below the rounding positions.
    const int distance = x.exponent - y.exponent;
    u64 yHi = 0;
    u64 yLo = 0;
    if (distance == 0) {
        yHi = y.significand;
    } else if (distance < 64) {
        yHi = y.significand >> distance;
        yLo = y.significand << (64 - distance);
    } else if (distance == 64) {
        yLo = y.significand;
    } else if (distance < 128) {
        yLo = (y.significand >> (distance - 64)) | ((y.significand << (128 - distance)) != 0 ? 1 : 0);
    } else {
        yLo = 1;
    }

    int exponent = x.exponent;
    u64 hi = 0;
    u64 lo = 0;
    if (x.negative == y.negative) {
        hi = x.significand + yHi;
        lo = yLo;
        if (hi < yHi) {
            lo = (lo >> 1) | (hi << 63) | (lo & 1);
            hi = (hi >> 1) | TopBit;
            ++exponent;
        }
    } else {
        lo = u64{0} - yLo;
        hi = x.significand - yHi - (yLo != 0 ? 1 : 0);
        if (hi == 0 && lo == 0) {
            return TSoftExtended(false, 0, 0);  // an exact difference of zero is +0
        }
        if (hi == 0) {
            hi = lo;
            lo = 0;
            exponent -= 64;
        }
        const int shift = std::countl_zero(hi);
        if (shift != 0) {
            hi = (hi << shift) | (lo >> (64 - shift));
            lo <<= shift;
            exponent -= shift;
        }
    }
    return Round(x.negative, exponent, hi, lo);
}

TSoftExtended TSoftExtended::Multiply(TSoftExtended a, TSoftExtended b)
{
    const TParts x = Unpack(a.Negative(), a.BiasedExponent(), a.significand_);
    const TParts y = Unpack(b.Negative(), b.BiasedExponent(), b.significand_);
    const bool negative = x.negative != y.negative;
    if (x.significand == 0 || y.significand == 0) {
        return TSoftExtended(negative, 0, 0);
    }
    // x * y = (p.hi + p.lo / 2^64) * 2^(x.exponent + y.exponent - 2 * bias - 62),
    // which Round reads at this exponent.
    Bits::TU128 p = Bits::Multiply(x.significand, y.significand);
    int exponent = x.exponent + y.exponent - Extended::ExponentBias + 1;
    if ((p.hi & TopBit) == 0) {
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --exponent;
    }
    return Round(negative, exponent, p.hi, p.lo);
}

TSoftExtended TSoftExtended::Divide(TSoftExtended a, TSoftExtended b)
{
    const TParts x = Unpack(a.Negative(), a.BiasedExponent(), a.significand_);
    const TParts y = Unpack(b.Negative(), b.BiasedExponent(), b.significand_);
    if (y.significand == 0) {
        RaiseArithmeticFault(x.significand == 0 ? TArithmeticFaultKind::InvalidOperation
                                                : TArithmeticFaultKind::DivisionByZero);
    }
    const bool negative = x.negative != y.negative;
    if (x.significand == 0) {
        return TSoftExtended(negative, 0, 0);
    }
    // The quotient of the significands, scaled into [2^63, 2^64), and the
    // remainder as the half and sticky bits below it. The quotient is never
    // exactly halfway: that would take a divisor with the factor 2^65.
    u64 remainder = 0;
    u64 q = 0;
    int exponent = x.exponent - y.exponent;
    if (x.significand >= y.significand) {
        q = Bits::Divide(x.significand >> 1, x.significand << 63, y.significand, remainder);
        exponent += Extended::ExponentBias;
    } else {
        q = Bits::Divide(x.significand, 0, y.significand, remainder);
        exponent += Extended::ExponentBias - 1;
    }
    const u64 lo = (remainder >= y.significand - remainder ? TopBit : 0) | (remainder != 0 ? 1 : 0);
    return Round(negative, exponent, q, lo);
}

double RoundToDouble(TSoftExtended x)
{
    const TParts v = Unpack(x.Negative(), x.BiasedExponent(), x.significand_);
    const u64 sign = v.negative ? TopBit : 0;
    if (v.significand == 0) {
        return Bits::BitCast<double>(sign);
    }
    // The leading bit is worth 2^e; a double keeps 53 bits of the 64 from its
    // smallest normal exponent on, fewer below, down to its quantum.
    constexpr int NormalDrop = Extended::SignificandBits - Binary64::Precision;
    int e = v.exponent - Extended::ExponentBias;
    const int drop = e >= Binary64::MinExponent ? NormalDrop : NormalDrop + (Binary64::MinExponent - e);
    if (drop > 64) {
        return Bits::BitCast<double>(sign);
    }
    u64 kept = drop == 64 ? 0 : v.significand >> drop;
    const u64 rest = v.significand << (64 - drop);  // NormalDrop <= drop <= 64
    if (rest > TopBit || (rest == TopBit && (kept & 1) != 0)) {
        ++kept;
    }
    if (drop > NormalDrop) {
        // A subnormal double; a carry into the leading bit is the smallest
        // normal one.
        return Bits::BitCast<double>(sign | kept);
    }
    if ((kept >> Binary64::Precision) != 0) {
        kept >>= 1;
        ++e;
    }
    if (e > Binary64::MaxExponent) [[unlikely]] {
        RaiseArithmeticFault(TArithmeticFaultKind::Overflow);
    }
    return Bits::BitCast<double>(sign | (static_cast<u64>(e + Binary64::ExponentBias) << Binary64::FractionBits) |
                                 (kept & Binary64::FractionMask));
}
