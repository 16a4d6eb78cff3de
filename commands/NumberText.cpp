#include "NumberText.h"

#include "Arithmetic.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

constexpr bool IsScalarValue(char32_t c) noexcept { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

struct TMarkBytes {
    char bytes[4];
    std::size_t size;
};

TMarkBytes EncodeMark(char32_t mark) noexcept
{
    if (!IsScalarValue(mark)) {
        mark = U'.';
    }
    const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
    if (mark < 0x80) {
        return {{byte(mark), 0, 0, 0}, 1};
    }
    if (mark < 0x800) {
        return {{byte(0xC0 | (mark >> 6)), byte(0x80 | (mark & 0x3F)), 0, 0}, 2};
    }
    if (mark < 0x10000) {
        return {{byte(0xE0 | (mark >> 12)), byte(0x80 | ((mark >> 6) & 0x3F)), byte(0x80 | (mark & 0x3F)), 0}, 3};
    }
    return {{byte(0xF0 | (mark >> 18)), byte(0x80 | ((mark >> 12) & 0x3F)), byte(0x80 | ((mark >> 6) & 0x3F)),
             byte(0x80 | (mark & 0x3F))},
            4};
}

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
// faster; past that each product and sum is rounded in long double.
struct TGathered {
    u64 exact = 0;
    long double wide = 0.0L;
    bool isWide = false;
};

// Above this, exact * 10 + 9 no longer fits in 64 bits.
constexpr u64 ExactLimit = (~u64{0} - 9) / 10;

// Gathers the run of digits at p and returns its end.
const char* GatherDigits(const char* p, const char* end, TGathered& g, std::string_view text)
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
                g.wide = static_cast<long double>(g.exact);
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
        g.wide = g.wide * 10.0L + static_cast<long double>(d);
        // Once infinite it stays so, and the text is refused whatever follows.
        if (std::isinf(g.wide)) [[unlikely]] {
            Refuse(text);
        }
    }
    return p;
}

// Applies the decimal exponent n to v in the three steps of DecimalScale.
long double ScaleByPowerOfTen(long double v, std::int64_t n) noexcept
{
    if (n > 0) {
        const auto a = static_cast<unsigned>(n);  // at most 4999: the syntax caps the exponent
        v *= DecimalScale::Units[a % 32];
        if (a >= 32) {
            v *= DecimalScale::ThirtyTwos[(a / 32) % 16];
            v *= DecimalScale::FiveTwelves[a / 512];
        }
    } else if (n < 0) {
        if (n <= -5120) {
            return 0.0L;
        }
        const auto a = static_cast<unsigned>(-n);
        v /= DecimalScale::Units[a % 32];
        if (a >= 32) {
            v /= DecimalScale::ThirtyTwos[(a / 32) % 16];
            v /= DecimalScale::FiveTwelves[a / 512];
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
        const u128 t = static_cast<u128>(l) * factor + carry;
        l = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
}

constexpr void DivideSmall(TBig& x, u64 divisor) noexcept
{
    u128 rest = 0;
    for (int i = TBig::Limbs - 1; i >= 0; --i) {
        const u128 cur = (rest << 64) | x.limb[i];
        x.limb[i] = static_cast<u64>(cur / divisor);
        rest = cur % divisor;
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

void ShiftLeft(TBig& x, int bits) noexcept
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
        const u128 v = (static_cast<u128>(x.limb[1]) << 64 | x.limb[0]) << up;
        return {static_cast<u64>(v >> 64), static_cast<u64>(v), exp2Offset - up};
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

// (hi * 2^64 + lo) >> shift for 0 < shift < 192, when the result fits in 128 bits.
inline u128 ShiftDown(u128 hi, u64 lo, int shift) noexcept
{
    if (shift >= 64) {
        return shift >= 192 ? 0 : hi >> (shift - 64);
    }
    return (hi << (64 - shift)) | (lo >> shift);
}

// True when m * 5^b * 2^c >= k, decided exactly.
bool AtLeast(u64 m, int b, int c, u128 k) noexcept
{
    TBig left;
    TBig right;
    left.limb[0] = m;
    right.limb[0] = static_cast<u64>(k);
    right.limb[1] = static_cast<u64>(k >> 64);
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

// floor(2000 * m * 2^q * 10^s) = floor(m * 5^(s+3) * 2^(q+s+4)).
u128 ScaledFloor(u64 m, int q, int s) noexcept
{
    const int b = s + 3;
    const int c = q + s + 4;
    const TPowerOfFive& p = PowersOfFive[static_cast<std::size_t>(b - MinFivePower)];
    const u128 low = static_cast<u128>(m) * p.lo;
    const u128 high = static_cast<u128>(m) * p.hi + static_cast<u64>(low >> 64);
    const auto lowBits = static_cast<u64>(low);
    const int shift = -(p.exp2 + c);
    u128 result = ShiftDown(high, lowBits, shift);
    if (b < 0 || b > ExactFivePowers) {
        // The true product lies in [P, P + m); a carry is possible only when
        // P + m crosses the next integer.
        const u64 lowPlus = lowBits + m;
        const u128 highPlus = high + (lowPlus < lowBits ? 1 : 0);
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

double ParseNumber(std::string_view text, char32_t decimalMark)
{
    const TMarkBytes mark = EncodeMark(decimalMark);
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ') {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    const char* const numberStart = p;
    TGathered digits;
    p = GatherDigits(p, end, digits, text);
    std::int64_t fractionDigits = 0;
    if (static_cast<std::size_t>(end - p) >= mark.size && std::memcmp(p, mark.bytes, mark.size) == 0) {
        p += mark.size;
        const char* const fractionStart = p;
        p = GatherDigits(p, end, digits, text);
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

    long double value = digits.isWide ? digits.wide : static_cast<long double>(digits.exact);
    value = ScaleByPowerOfTen(value, exponent - fractionDigits);
    if (std::isinf(value)) {
        Refuse(text);
    }
    return RoundToDouble(negative ? -value : value);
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

    const auto bits = std::bit_cast<u64>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    u64 m = bits & ((u64{1} << 52) - 1);
    int q = -1074;
    if (biased != 0) {
        m |= u64{1} << 52;
        q = biased - 1075;
    }

    // |value| = m * 2^q lies in [2^(top - 1), 2^top).
    const int top = q + static_cast<int>(std::bit_width(m));
    int e10 = EstimateLog10OfPowerOfTwo(top - 1);
    u64 scaled = 0;
    for (;;) {
        const u128 t = ScaledFloor(m, q, 14 - e10);
        if (t >= u128{2000} * TenTo15) {
            ++e10;
        } else if (t < u128{2000} * TenTo14) {
            --e10;
        } else {
            scaled = static_cast<u64>(t);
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

    const TMarkBytes mark = EncodeMark(decimalMark);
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
