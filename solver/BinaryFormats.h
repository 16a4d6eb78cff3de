// The floating-point formats the core takes apart and builds bit by bit: the
// double and the float it loads (IEEE binary64 and binary32), and the x87
// 80-bit extended format of its intermediates.
#pragma once

#include "Bits.h"

#include <cstddef>
#include <cstdint>

// A double: the sign bit, an 11-bit biased exponent, and 52 fraction bits
// below a leading bit that is implicit (0 for zeros and subnormals).
namespace Binary64 {
inline constexpr int FractionBits = 52;
inline constexpr int Precision = FractionBits + 1;  // the leading bit too
inline constexpr unsigned ExponentMask = 0x7FF;     // all ones: infinities and NaNs
inline constexpr int ExponentBias = 1023;
inline constexpr int MinExponent = 1 - ExponentBias;  // of the leading bit, in a normal double
inline constexpr int MaxExponent = ExponentBias;
inline constexpr int QuantumExponent = MinExponent - FractionBits;  // of the last fraction bit of a subnormal
inline constexpr Bits::u64 FractionMask = (Bits::u64{1} << FractionBits) - 1;
}  // namespace Binary64

// A float, laid out as a double is.
namespace Binary32 {
inline constexpr int FractionBits = 23;
inline constexpr int Precision = FractionBits + 1;
inline constexpr unsigned ExponentMask = 0xFF;
inline constexpr int ExponentBias = 127;
inline constexpr int QuantumExponent = 1 - ExponentBias - FractionBits;
inline constexpr std::uint32_t FractionMask = (std::uint32_t{1} << FractionBits) - 1;
}  // namespace Binary32

// The x87 extended format: a 64-bit significand whose leading bit is stored
// (set exactly when the biased exponent is not 0), then a 16-bit word of the
// sign bit and a 15-bit biased exponent; ten bytes in all.
namespace Extended {
inline constexpr int SignificandBits = 64;
inline constexpr Bits::u64 LeadingBit = Bits::u64{1} << (SignificandBits - 1);
inline constexpr unsigned ExponentMask = 0x7FFF;                 // all ones: infinities and NaNs
inline constexpr unsigned MaxBiasedExponent = ExponentMask - 1;  // of the largest finite values
inline constexpr unsigned SignBit = 0x8000;                      // of the sign-and-exponent word
inline constexpr int ExponentBias = 16383;
inline constexpr std::size_t EncodingBytes = 10;

// The biased exponent at which a significand with its leading bit set is
// worth that significand, read as an integer, times 2^scale.
constexpr int BiasedExponentFor(int scale) noexcept { return ExponentBias + (SignificandBits - 1) + scale; }
}  // namespace Extended
