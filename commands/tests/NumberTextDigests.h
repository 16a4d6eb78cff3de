// ParseNumber and FormatNumber as computed with the x87 unit, carried to
// every processor: seeded texts and doubles (splitmix64, the same on every
// target), their outcomes folded into one digest per chunk. Each random draw
// is a statement of its own: the order in which a compiler evaluates the
// operands of + or of a call is its own choice.
// write_number_text_digests records them (NumberTextDigests.inc) in a build
// whose TExtended is the x87 type; every other build must reproduce them.
#pragma once

#include "Arithmetic.h"
#include "Bits.h"
#include "ExtendedOperands.h"
#include "NumberText.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int TextDigestChunks = 16;
inline constexpr int TextDigestChunkSize = 4096;
inline constexpr std::uint64_t TextDigestSeed = 2;

// [0]: ParseNumber with the comma, [1]: with the full stop, [2]: FormatNumber.
using TNumberTextDigests = std::array<std::array<std::uint64_t, TextDigestChunks>, 3>;

class TNumberTexts {
public:
    explicit TNumberTexts(std::uint64_t seed) : random_(seed) {}

    std::string Text(const char* mark)
    {
        switch (random_.Below(8)) {
        case 0:
            return Scrambled(mark);
        case 1: {
            // Near the ends of the double and extended ranges.
            static const int ends[] = {308, 307, -308, -310, -320, -323, -324, -325, 4931, 4932, -4950, -4951};
            const int end = ends[random_.Below(12)];
            return Near(end, random_.Between(1, 25), mark);
        }
        case 2: {
            // Long digit strings, where gathering rounds at every step.
            const int exponent = random_.Between(-350, 350);
            return Near(exponent, random_.Between(20, 139), mark);
        }
        case 3: {
            // 16 to 21 digits: the extended value often lies near a midpoint of doubles.
            const int exponent = random_.Between(-330, 310);
            return Near(exponent, random_.Between(16, 21), mark);
        }
        default:
            return Any(mark);
        }
    }

    std::uint64_t DoubleBits()
    {
        switch (random_.Below(4)) {
        case 0: {
            // An integer or a dyadic fraction with a short decimal.
            const std::uint64_t integer = random_.Next();
            const double whole = static_cast<double>(integer >> random_.Between(11, 63));
            return Bits::BitCast<std::uint64_t>(whole / static_cast<double>(std::uint64_t{1} << random_.Below(20)));
        }
        case 1:
            return random_.Next() & 0x800FFFFFFFFFFFFFULL;  // subnormal
        default: {
            const std::uint64_t bits = random_.Next();
            return ((bits >> 52) & 0x7FF) == 0x7FF ? bits ^ (std::uint64_t{1} << 62) : bits;
        }
        }
    }

private:
    std::string Digits(int count, bool leadingNonZero)
    {
        std::string s;
        for (int k = 0; k < count; ++k) {
            s += static_cast<char>('0' + random_.Below(10));
        }
        if (leadingNonZero && !s.empty()) {
            s[0] = static_cast<char>('1' + random_.Below(9));
        }
        return s;
    }

    std::string Exponent(long value)
    {
        std::string s = random_.Below(2) == 0 ? "E" : "e";
        if (value < 0) {
            s += '-';
        } else if (random_.Below(3) == 0) {
            s += '+';
        }
        s += std::string(static_cast<std::size_t>(random_.Below(5) == 0 ? random_.Below(4) : 0), '0');
        if (value != 0 || random_.Below(10) < 7) {
            s += std::to_string(value < 0 ? -value : value);
        }
        return s;
    }

    std::string Mantissa(const std::string& digits, const char* mark, int& fraction)
    {
        if (random_.Below(5) < 2) {
            fraction = 0;
            return digits;
        }
        const auto cut = static_cast<std::size_t>(random_.Below(digits.size() + 1));
        fraction = static_cast<int>(digits.size() - cut);
        return digits.substr(0, cut) + mark + digits.substr(cut);
    }

    std::string Decorate(const std::string& core)
    {
        std::string s(static_cast<std::size_t>(random_.Below(10) == 0 ? random_.Below(3) : 0), ' ');
        const std::uint64_t sign = random_.Below(4);
        s += sign == 0 ? "-" : (sign == 1 ? "+" : "");
        s += core;
        s += std::string(static_cast<std::size_t>(random_.Below(10) == 0 ? random_.Below(3) : 0), ' ');
        return s;
    }

    // A number of digitCount digits near 10^decimalExponent.
    std::string Near(int decimalExponent, int digitCount, const char* mark)
    {
        int fraction = 0;
        const std::string mantissa = Mantissa(Digits(digitCount, true), mark, fraction);
        return Decorate(mantissa + Exponent(decimalExponent - digitCount + 1 + fraction));
    }

    std::string Any(const char* mark)
    {
        std::string digits(static_cast<std::size_t>(random_.Below(5) == 0 ? random_.Below(5) : 0), '0');
        digits += Digits(random_.Between(0, 25), false);
        int fraction = 0;
        std::string core = Mantissa(digits, mark, fraction);
        if (random_.Below(5) < 3) {
            static const int limits[] = {30, 400, 5000, 600};
            const int limit = limits[random_.Below(4)];
            core += Exponent(random_.Between(-limit, limit));
        }
        return Decorate(core);
    }

    std::string Scrambled(const char* mark)
    {
        static const char* const pieces[] = {" ", "+", "-", "0", "1", "9", "5", "4", "e", "E", ".", ",", "x", "\t"};
        std::string s;
        for (std::uint64_t k = random_.Below(9); k > 0; --k) {
            s += random_.Below(8) == 0 ? mark : pieces[random_.Below(14)];
        }
        return s;
    }

    TSplitMix64 random_;
};

inline void AddParseOutcome(TDigest& digest, const std::string& text, char32_t mark)
{
    try {
        digest.Add(Bits::BitCast<std::uint64_t>(ParseNumber(text, mark)));
    } catch (const ConversionError&) {
        digest.Add(0xC0417E7);
    } catch (const ArithmeticFault& fault) {
        digest.Add(0xFA0171000 + static_cast<std::uint64_t>(fault.Kind()));
    }
}

inline void AddText(TDigest& digest, const std::string& text)
{
    digest.Add(text.size());
    for (std::size_t k = 0; k < text.size(); k += 8) {
        std::uint64_t word = 0;
        for (std::size_t j = k; j < text.size() && j < k + 8; ++j) {
            word = (word << 8) | static_cast<unsigned char>(text[j]);
        }
        digest.Add(word);
    }
}

inline TNumberTextDigests ComputeNumberTextDigests()
{
    TNumberTextDigests digests{};
    const char* const marks[] = {",", "."};
    const char32_t codes[] = {U',', U'.'};
    for (std::size_t m = 0; m < 2; ++m) {
        TNumberTexts texts(TextDigestSeed + m);
        for (auto& chunk : digests[m]) {
            TDigest digest;
            for (int i = 0; i < TextDigestChunkSize; ++i) {
                AddParseOutcome(digest, texts.Text(marks[m]), codes[m]);
            }
            chunk = digest.Value();
        }
    }
    TNumberTexts values(TextDigestSeed + 2);
    for (auto& chunk : digests[2]) {
        TDigest digest;
        for (int i = 0; i < TextDigestChunkSize; ++i) {
            AddText(digest, FormatNumber(Bits::BitCast<double>(values.DoubleBits()), i % 2 == 0 ? U',' : U'.'));
        }
        chunk = digest.Value();
    }
    return digests;
}
