#include "NumberText.h"

#include "Arithmetic.h"
#include "BinaryFormats.h"
#include "Bits.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using Bits::TU128;
using Bits::u64;

constexpr bool IsScalarValue(char32_t c) noexcept { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

TMarkText EncodeUtf8(char32_t c) noexcept
{
    const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
    if (c < 0x80) {
        return {{byte(c), 0, 0, 0}, 1};
    }
    if (c < 0x800) {
        return {{byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F)), 0, 0}, 2};
    }
    if (c < 0x10000) {
        return {{byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F)), 0}, 3};
    }
    return {{byte(0xF0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3F)), byte(0x80 | ((c >> 6) & 0x3F)),
             byte(0x80 | (c & 0x3F))},
            4};
}

namespace {

// 0-9 for a digit, something larger for any other byte.
inline unsigned DigitValue(char c) noexcept
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

[[noreturn, gnu::cold, gnu::noinline]] void Refuse(std::string_view text) { throw ConversionError(text); }

// ---------------------------------------------------------------------------
// ParseNumber

// The digits gathered as v = v * 10 + d in extended precision. While v stays
// below 2^64 every such step is exact, so a 64-bit integer does the same work
// faster; past that each product and sum is rounded in extended.
struct TGathered {
    u64 exact = 0;
    TExtended wide = 0.0;
    bool isWide = false;
};

// A 64-bit integer is exact in extended.
TExtended ExactExtended(u64 v)
{
    if (v == 0) {
        return 0.0;
    }
    const int shift = std::countl_zero(v);
    return TExtended::FromBits(false, static_cast<unsigned>(Extended::BiasedExponentFor(-shift)), v << shift);
}

// Above this, exact * 10 + 9 no longer fits in 64 bits.
constexpr u64 ExactLimit = (~u64{0} - 9) / 10;

// Gathers the run of digits at p and returns its end. A value that leaves
// the extended range raises the overflow fault there.
const char* GatherDigits(const char* p, const char* end, TGathered& g)
{
    if (!g.isWide) {
        for (;; ++p) {
            if (p == end) {
                return p;
            }
            const unsigned d = DigitValue(*p);
            if (d > 9) {
                return p;
            }
            if (g.exact > ExactLimit) {
                g.wide = ExactExtended(g.exact);
                g.isWide = true;
                break;
            }
            g.exact = g.exact * 10 + d;
        }
    }
    for (; p != end; ++p) {
        const unsigned d = DigitValue(*p);
        if (d > 9) {
            return p;
        }
        g.wide = g.wide * TExtended(10.0f) + TExtended(static_cast<double>(d));
    }
    return p;
}

// Applies the decimal exponent n to v in the three steps of DecimalScale.
TExtended ScaleByPowerOfTen(TExtended v, std::int64_t n)
{
    if (n > 0) {
        const auto a = static_cast<unsigned>(n);  // at most 4999: the syntax caps the exponent
        v = v * DecimalScale::Units[a % 32];
        if (a >= 32) {
            v = v * DecimalScale::ThirtyTwos[(a / 32) % 16];
            v = v * DecimalScale::FiveTwelves[a / 512];
        }
    } else if (n < 0) {
        if (n <= -5120) {
            return 0.0;
        }
        const auto a = static_cast<unsigned>(-n);
        v = v / DecimalScale::Units[a % 32];
        if (a >= 32) {
            v = v / DecimalScale::ThirtyTwos[(a / 32) % 16];
            v = v / DecimalScale::FiveTwelves[a / 512];
        }
    }
    return v;
}

// ---------------------------------------------------------------------------
// FormatNumber
//
// The printed digits of x are floor(Y + 0.5005), where Y = x * 10^(14 - E) and
// E = floor(log10 x): rounding to 18 digits ties-to-even and then to 15 digits
// half-up moves up exactly when the fraction of Y is 0.4995 or more (a fraction
// of exactly 0.4995 is an 18-digit tie whose even neighbour ends in 500). So
// everything follows from the integer floor(2000 * Y) = floor(m * 5^b * 2^c),
// computed from a truncated 128-bit table of powers of five, with an exact
// big-integer check in the rare case where truncation could hide a carry.

// Fixed-size unsigned big integer, little-endian 64-bit limbs, wide enough for
// m * 5^348 and 2^1100 with room to spare.
struct TBig {
    static constexpr int Limbs = 18;
    u64 limb[Limbs] = {};
};

constexpr void MultiplySmall(TBig& x, u64 factor) noexcept
{
    u64 carry = 0;
    for (u64& l : x.limb) {
        const TU128 t = Bits::Multiply(l, factor);
        l = t.lo + carry;
        carry = t.hi + (l < carry ? 1 : 0);
    }
}

constexpr void DivideSmall(TBig& x, u64 divisor) noexcept
{
    u64 rest = 0;
    for (int i = TBig::Limbs - 1; i >= 0; --i) {
        x.limb[i] = Bits::Divide(rest, x.limb[i], divisor, rest);
    }
}

constexpr int BitLength(const TBig& x) noexcept
{
    for (int i = TBig::Limbs - 1; i >= 0; --i) {
        if (x.limb[i] != 0) {
            return 64 * i + static_cast<int>(std::bit_width(x.limb[i]));
        }
    }
    return 0;
}

constexpr u64 BitsAt(const TBig& x, int from) noexcept  // 64 bits starting at bit `from` (>= 0)
{
    const int i = from / 64;
    const int s = from % 64;
    u64 r = x.limb[i] >> s;
    if (s != 0 && i + 1 < TBig::Limbs) {
        r |= x.limb[i + 1] << (64 - s);
    }
    return r;
}

constexpr void ShiftLeft(TBig& x, int bits) noexcept
{
    const int whole = bits / 64;
    const int s = bits % 64;
    for (int i = TBig::Limbs - 1; i >= 0; --i) {
        const int from = i - whole;
        u64 l = from >= 0 ? x.limb[from] << s : 0;
        if (s != 0 && from - 1 >= 0) {
            l |= x.limb[from - 1] >> (64 - s);
        }
        x.limb[i] = l;
    }
}

void MultiplyByPowerOfFive(TBig& x, int exponent) noexcept
{
    constexpr u64 FiveTo27 = 7450580596923828125ULL;
    for (; exponent >= 27; exponent -= 27) {
        MultiplySmall(x, FiveTo27);
    }
    u64 rest = 1;
    for (; exponent > 0; --exponent) {
        rest *= 5;
    }
    MultiplySmall(x, rest);
}

int Compare(const TBig& a, const TBig& b) noexcept
{
    for (int i = TBig::Limbs - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) {
            return a.limb[i] < b.limb[i] ? -1 : 1;
        }
    }
    return 0;
}

// 5^b ~ (hi * 2^64 + lo) * 2^exp2, the 128-bit significand truncated, so it
// is never above the true value and less than one unit below it.
struct TPowerOfFive {
    u64 hi;
    u64 lo;
    int exp2;
};

constexpr int MinFivePower = -300;
constexpr int MaxFivePower = 350;
constexpr int ExactFivePowers = 55;  // 5^55 < 2^128

constexpr TPowerOfFive TopBitsOf(const TBig& x, int exp2Offset) noexcept
{
    const int length = BitLength(x);
    if (length <= 128) {
        const int up = 128 - length;
        TBig shifted = x;
        ShiftLeft(shifted, up);
        return {shifted.limb[1], shifted.limb[0], exp2Offset - up};
    }
    const int from = length - 128;
    return {BitsAt(x, from + 64), BitsAt(x, from), exp2Offset + from};
}

constexpr auto MakePowersOfFive() noexcept
{
    std::array<TPowerOfFive, MaxFivePower - MinFivePower + 1> table{};
    TBig up;
    up.limb[0] = 1;
    for (int b = 0; b <= MaxFivePower; ++b) {
        table[static_cast<std::size_t>(b - MinFivePower)] = TopBitsOf(up, 0);
        MultiplySmall(up, 5);
    }
    // floor(floor(2^W / 5^k) / 5) = floor(2^W / 5^(k+1)): dividing step by
    // step keeps every entry a true truncation.
    constexpr int W = 1100;
    TBig down;
    down.limb[W / 64] = u64{1} << (W % 64);
    for (int k = 1; k <= -MinFivePower; ++k) {
        DivideSmall(down, 5);
        table[static_cast<std::size_t>(-k - MinFivePower)] = TopBitsOf(down, -W);
    }
    return table;
}

constexpr auto PowersOfFive = MakePowersOfFive();

constexpr u64 Saturated = ~u64{0};

// (hi * 2^64 + lo) >> shift for shift >= 0, or Saturated when that is 2^64 - 1
// or more.
inline u64 ShiftDown(TU128 hi, u64 lo, int shift) noexcept
{
    const u64 limb[3] = {lo, hi.lo, hi.hi};
    const auto at = [&](int i) { return i < 3 ? limb[i] : 0; };
    const int word = shift / 64;
    const int bit = shift % 64;
    u64 result = at(word) >> bit;
    u64 above = at(word + 2);
    if (bit != 0) {
        result |= at(word + 1) << (64 - bit);
        above |= at(word + 1) >> bit;
    } else {
        above |= at(word + 1);
    }
    return above != 0 ? Saturated : result;
}

// True when m * 5^b * 2^c >= k, decided exactly.
bool AtLeast(u64 m, int b, int c, u64 k) noexcept
{
    TBig left;
    TBig right;
    left.limb[0] = m;
    right.limb[0] = k;
    if (b >= 0) {
        MultiplyByPowerOfFive(left, b);
    } else {
        MultiplyByPowerOfFive(right, -b);
    }
    if (c >= 0) {
        ShiftLeft(left, c);
    } else {
        ShiftLeft(right, -c);
    }
    return Compare(left, right) >= 0;
}

// floor(2000 * m * 2^q * 10^s) = floor(m * 5^(s+3) * 2^(q+s+4)), or
// Saturated from 2^64 - 1 on.
u64 ScaledFloor(u64 m, int q, int s) noexcept
{
    const int b = s + 3;
    const int c = q + s + 4;
    const TPowerOfFive& p = PowersOfFive[static_cast<std::size_t>(b - MinFivePower)];
    const TU128 low = Bits::Multiply(m, p.lo);
    TU128 high = Bits::Multiply(m, p.hi);  // m < 2^53, so adding low.hi cannot carry out
    high.lo += low.hi;
    high.hi += high.lo < low.hi ? 1 : 0;
    const int shift = -(p.exp2 + c);
    u64 result = ShiftDown(high, low.lo, shift);
    if ((b < 0 || b > ExactFivePowers) && result != Saturated) {
        // The true product lies in [P, P + m); a carry is possible only when
        // P + m crosses the next integer.
        const u64 lowPlus = low.lo + m;
        TU128 highPlus = high;
        if (lowPlus < low.lo && ++highPlus.lo == 0) {
            ++highPlus.hi;
        }
        if (ShiftDown(highPlus, lowPlus, shift) != result && AtLeast(m, b, c, result + 1)) [[unlikely]] {
            ++result;
        }
    }
    return result;
}

// floor(k * log10(2)), or near enough: the caller corrects by one either way.
constexpr int EstimateLog10OfPowerOfTwo(int k) noexcept { return (k * 78913) >> 18; }

constexpr u64 TenTo14 = 100000000000000ULL;
constexpr u64 TenTo15 = 1000000000000000ULL;

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// Writes the count decimal digits of v ending just before end.
inline void WriteDigits(char* end, u64 v, int count) noexcept
{
    while (count >= 2) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        end -= 2;
        end[0] = DigitPairs[pair];
        end[1] = DigitPairs[pair + 1];
        count -= 2;
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + v);
    }
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : ConversionError([text] {
          std::string message;
          message.reserve(text.size() + 40);
          message += '\'';
          message.append(text);
          message += "' is not a valid floating point value";
          return message;
      }())
{
}

ConversionError::ConversionError(std::string message) : std::runtime_error(message), message_(std::move(message)) {}

char32_t DecimalMarkFor(std::u32string_view localeSymbol) noexcept
{
    if (localeSymbol.size() == 1 && IsScalarValue(localeSymbol[0])) {
        return localeSymbol[0];
    }
    return U'.';
}

TMarkText MarkText(char32_t decimalMark) noexcept
{
    return EncodeUtf8(IsScalarValue(decimalMark) ? decimalMark : U'.');
}

namespace {

// The syntax and the extended value of ParseNumber, before the sign.
TExtended ReadMagnitude(std::string_view text, char32_t decimalMark, bool& negative)
{
    const TMarkText mark = MarkText(decimalMark);
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ') {
        ++p;
    }
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    const char* const numberStart = p;
    TGathered digits;
    p = GatherDigits(p, end, digits);
    std::int64_t fractionDigits = 0;
    if (static_cast<std::size_t>(end - p) >= mark.size && std::memcmp(p, mark.bytes, mark.size) == 0) {
        p += mark.size;
        const char* const fractionStart = p;
        p = GatherDigits(p, end, digits);
        fractionDigits = p - fractionStart;
    }
    if (p == numberStart) {
        Refuse(text);
    }

    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exponentNegative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponentNegative = *p == '-';
            ++p;
        }
        for (; p != end; ++p) {
            const unsigned d = DigitValue(*p);
            if (d > 9) {
                break;
            }
            // Reading stopped at the digit that reached 500; this one is not accepted.
            if (exponent >= 500) {
                Refuse(text);
            }
            exponent = exponent * 10 + static_cast<int>(d);
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    while (p != end && *p == ' ') {
        ++p;
    }
    if (p != end) {
        Refuse(text);
    }

    return ScaleByPowerOfTen(digits.isWide ? digits.wide : ExactExtended(digits.exact), exponent - fractionDigits);
}

}  // namespace

double ParseNumber(std::string_view text, char32_t decimalMark)
{
    bool negative = false;
    TExtended magnitude = 0.0;
    try {
        magnitude = ReadMagnitude(text, decimalMark, negative);
    } catch (const ArithmeticFault&) {
        // Only overflow can arise here: the value left the extended range.
        Refuse(text);
    }
    const double stored = RoundToDouble(magnitude);
    return negative ? -stored : stored;
}

std::string FormatNumber(double value, char32_t decimalMark)
{
    if (value == 0.0) {
        return "0";
    }
    if (!std::isfinite(value)) {
        // Never given by the solver; printed plainly rather than failing.
        return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    }

    const auto bits = Bits::BitCast<u64>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> Binary64::FractionBits) & Binary64::ExponentMask);
    u64 m = bits & Binary64::FractionMask;
    int q = Binary64::QuantumExponent;
    if (biased != 0) {
        m |= u64{1} << Binary64::FractionBits;
        q = biased - Binary64::ExponentBias - Binary64::FractionBits;
    }

    // |value| = m * 2^q lies in [2^(top - 1), 2^top).
    const int top = q + static_cast<int>(std::bit_width(m));
    int e10 = EstimateLog10OfPowerOfTwo(top - 1);
    u64 scaled = 0;
    for (;;) {
        const u64 t = ScaledFloor(m, q, 14 - e10);
        if (t >= 2000 * TenTo15) {
            ++e10;
        } else if (t < 2000 * TenTo14) {
            --e10;
        } else {
            scaled = t;
            break;
        }
    }

    u64 digits = scaled / 2000 + (scaled % 2000 >= 999 ? 1 : 0);
    int e = e10 + 1;  // the value is 0.d1d2... * 10^e
    if (digits == TenTo15) {
        digits = TenTo14;
        ++e;
    }
    int count = 15;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }

    const TMarkText mark = MarkText(decimalMark);
    char buffer[48];
    char* out = buffer;
    if (negative) {
        *out++ = '-';
    }
    const auto putMark = [&] {
        std::memcpy(out, mark.bytes, mark.size);
        out += mark.size;
    };

    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            if (count <= e) {
                WriteDigits(out + count, digits, count);
                std::memset(out + count, '0', static_cast<std::size_t>(e - count));
                out += e;
            } else {
                char tail[16];
                WriteDigits(tail + count, digits, count);
                std::memcpy(out, tail, static_cast<std::size_t>(e));
                out += e;
                putMark();
                std::memcpy(out, tail + e, static_cast<std::size_t>(count - e));
                out += count - e;
            }
        } else {
            *out++ = '0';
            putMark();
            std::memset(out, '0', static_cast<std::size_t>(-e));
            out += -e;
            WriteDigits(out + count, digits, count);
            out += count;
        }
    } else {
        char all[16];
        WriteDigits(all + count, digits, count);
        *out++ = all[0];
        if (count > 1) {
            putMark();
            std::memcpy(out, all + 1, static_cast<std::size_t>(count - 1));
            out += count - 1;
        }
        *out++ = 'E';
        int shown = e - 1;
        if (shown < 0) {
            *out++ = '-';
            shown = -shown;
        }
        const int width = shown >= 100 ? 3 : (shown >= 10 ? 2 : 1);
        WriteDigits(out + width, static_cast<u64>(shown), width);
        out += width;
    }
    return std::string(buffer, static_cast<std::size_t>(out - buffer));
}
