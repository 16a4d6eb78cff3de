// Extended values in tests, written and compared the same way whichever type
// TExtended is: by hex text ("-0x1.8p-16400") or by encoding, never through
// long double literals, which mean another format on most processors.
#pragma once

#include "Arithmetic.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// The exact extended value of a hex text [-]0x<digits>[.<digits>]p<exponent>;
// std::invalid_argument when the value is not exactly representable.
inline TExtended ExtendedFromHex(std::string_view text)
{
    const auto refuse = [&] { throw std::invalid_argument("not an exact extended value: " + std::string(text)); };
    std::string_view rest = text;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative) {
        rest.remove_prefix(1);
    }
    if (rest.substr(0, 2) != "0x") {
        refuse();
    }
    rest.remove_prefix(2);
    std::string digits;
    long exponent = 0;  // of the last digit's unit, in bits
    bool point = false;
    for (; !rest.empty() && rest.front() != 'p'; rest.remove_prefix(1)) {
        const char c = rest.front();
        if (c == '.') {
            point = true;
            continue;
        }
        if (std::string_view("0123456789abcdefABCDEF").find(c) == std::string_view::npos) {
            refuse();
        }
        digits += c;
        exponent -= point ? 4 : 0;
    }
    if (rest.empty()) {
        refuse();
    }
    exponent += std::stol(std::string(rest.substr(1)));
    while (!digits.empty() && digits.front() == '0') {
        digits.erase(0, 1);
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        exponent += 4;
    }
    if (digits.empty()) {
        return TExtended::FromBits(negative, 0, 0);
    }
    if (digits.size() > 32) {
        refuse();
    }
    // Into 128 bits, then the trailing zero bits out; 64 must be left.
    std::uint64_t hi = 0;
    std::uint64_t significand = 0;
    for (const char c : digits) {
        hi = (hi << 4) | (significand >> 60);
        significand = (significand << 4) | static_cast<std::uint64_t>(std::stoi(std::string(1, c), nullptr, 16));
    }
    const int zeros = std::countr_zero(significand);  // the last digit is not 0
    significand = (significand >> zeros) | (zeros != 0 ? hi << (64 - zeros) : 0);
    if ((hi >> zeros) != 0) {
        refuse();
    }
    exponent += zeros;
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    const long biased = exponent - shift + 16446;
    if (biased > 0x7FFE) {
        refuse();
    }
    if (biased >= 1) {
        return TExtended::FromBits(negative, static_cast<unsigned>(biased), significand);
    }
    const long down = 1 - biased;
    if (down >= 64 || (significand & ((std::uint64_t{1} << down) - 1)) != 0) {
        refuse();
    }
    return TExtended::FromBits(negative, 0, significand >> down);
}

inline bool SameBits(TExtended a, TExtended b)
{
    return a.Negative() == b.Negative() && a.BiasedExponent() == b.BiasedExponent() &&
           a.Significand() == b.Significand();
}

inline bool SameBits(double a, double b) { return Bits::BitCast<std::uint64_t>(a) == Bits::BitCast<std::uint64_t>(b); }

// The encoding, as sign, biased exponent and significand.
inline std::string Describe(TExtended x)
{
    char text[48];
    std::snprintf(text, sizeof text, "%c0x%04X:%016llX", x.Negative() ? '-' : '+', x.BiasedExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

inline std::string Describe(double d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", d, d);
    return text;
}
