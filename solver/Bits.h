// Bit-level helpers that every target's compiler can give: a bit cast, and
// the 64 × 64 → 128 multiply and 128 / 64 divide of the software extended
// type and of the number printer. Each wide operation has a path through the
// compiler's 128-bit integer, one through MSVC's intrinsics, and a portable
// one on 32-bit halves. The portable one is always compiled, so that tests
// can check it against the others, and FIZIKA_PORTABLE_WIDE makes it the one
// used, as on a target that has neither.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#if defined(_MSC_VER) && defined(_M_X64)
#include <intrin.h>
#endif

namespace Bits {

using u64 = std::uint64_t;

// A 64-bit word as two 32-bit digits, for the portable paths.
inline constexpr int HalfBits = 32;
inline constexpr u64 LowHalf = 0xFFFFFFFF;

// std::bit_cast is missing from some standard libraries the core is built with.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

struct TU128 {
    u64 hi;
    u64 lo;
};

constexpr TU128 PortableMultiply(u64 a, u64 b) noexcept
{
    const u64 a0 = a & LowHalf, a1 = a >> HalfBits;
    const u64 b0 = b & LowHalf, b1 = b >> HalfBits;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 middle = (p00 >> HalfBits) + (p01 & LowHalf) + (p10 & LowHalf);
    return {p11 + (p01 >> HalfBits) + (p10 >> HalfBits) + (middle >> HalfBits), (middle << HalfBits) | (p00 & LowHalf)};
}

// (hi * 2^64 + lo) / d for hi < d, with the remainder: two steps of 32-bit
// digits on the normalised divisor (long division as in Knuth's algorithm D).
constexpr u64 PortableDivide(u64 hi, u64 lo, u64 d, u64& remainder) noexcept
{
    constexpr u64 Base = u64{1} << HalfBits;
    const int s = std::countl_zero(d);
    d <<= s;
    if (s != 0) {
        hi = (hi << s) | (lo >> (64 - s));
        lo <<= s;
    }
    const u64 d1 = d >> HalfBits, d0 = d & LowHalf;
    const u64 l1 = lo >> HalfBits, l0 = lo & LowHalf;
    const auto digit = [&](u64 top, u64 next) {
        u64 q = top / d1;
        u64 r = top - q * d1;
        while (q >= Base || q * d0 > ((r << HalfBits) | next)) {
            --q;
            r += d1;
            if (r >= Base) {
                break;
            }
        }
        return q;
    };
    const u64 q1 = digit(hi, l1);
    const u64 middle = (hi << HalfBits) + l1 - q1 * d;
    const u64 q0 = digit(middle, l0);
    remainder = ((middle << HalfBits) + l0 - q0 * d) >> s;
    return (q1 << HalfBits) | q0;
}

#if defined(__SIZEOF_INT128__) && !defined(FIZIKA_PORTABLE_WIDE)
#define FIZIKA_WIDE_PATH_INT128 1
#elif defined(_MSC_VER) && defined(_M_X64) && !defined(FIZIKA_PORTABLE_WIDE)
#define FIZIKA_WIDE_PATH_MSVC 1
#endif

constexpr TU128 Multiply(u64 a, u64 b) noexcept
{
#if defined(FIZIKA_WIDE_PATH_INT128)
    __extension__ using u128 = unsigned __int128;
    const u128 p = static_cast<u128>(a) * b;
    return {static_cast<u64>(p >> 64), static_cast<u64>(p)};
#elif defined(FIZIKA_WIDE_PATH_MSVC)
    if (!std::is_constant_evaluated()) {
        u64 hi = 0;
        const u64 lo = _umul128(a, b, &hi);
        return {hi, lo};
    }
    return PortableMultiply(a, b);
#else
    return PortableMultiply(a, b);
#endif
}

// (hi * 2^64 + lo) / d and its remainder; hi < d, so the quotient fits.
constexpr u64 Divide(u64 hi, u64 lo, u64 d, u64& remainder) noexcept
{
#if defined(FIZIKA_WIDE_PATH_INT128)
    __extension__ using u128 = unsigned __int128;
    const u128 n = (static_cast<u128>(hi) << 64) | lo;
    const auto q = static_cast<u64>(n / d);
    remainder = lo - q * d;
    return q;
#elif defined(FIZIKA_WIDE_PATH_MSVC)
    if (!std::is_constant_evaluated()) {
        return _udiv128(hi, lo, d, &remainder);
    }
    return PortableDivide(hi, lo, d, remainder);
#else
    return PortableDivide(hi, lo, d, remainder);
#endif
}

}  // namespace Bits
