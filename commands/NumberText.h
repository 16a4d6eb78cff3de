// Conversion between the texts of the fields and result line and numbers.
// Both conversions take the decimal mark as an argument: the window holds the
// current one, so nothing here depends on hidden global state.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A text that is not a number. The message quotes the text exactly as given.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);

    // The whole message: what() ends at a NUL that a pasted text may hold.
    const std::string& Message() const noexcept { return message_; }

private:
    explicit ConversionError(std::string message);
    std::string message_;
};

// Reads a field's text (UTF-8). Throws ConversionError for a text that is not
// a number, ArithmeticFault (overflow) for a number too large for a double.
// Computes in plain extended precision without checks, so it neither needs
// nor changes the arithmetic mode beyond the default one.
double ParseNumber(std::string_view text, char32_t decimalMark);

// General format with 15 significant digits; never fails on a finite double.
std::string FormatNumber(double value, char32_t decimalMark);

// The decimal mark for a locale's decimal symbol: the symbol when it is
// exactly one character, otherwise ".".
// A mark that is not a Unicode scalar value (a surrogate, or above U+10FFFF)
// cannot be written in UTF-8; both conversions and this function treat it as ".".
char32_t DecimalMarkFor(std::u32string_view localeSymbol) noexcept;

// The powers of ten by which ParseNumber scales, each the nearest extended
// value. A decimal exponent n is applied as 10^(n mod 32), then
// 10^(32 * (n / 32 mod 16)), then 10^(512 * (n / 512)). Public so that tests
// can check every entry against an exact computation.
namespace DecimalScale {
inline constexpr long double Units[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
                                          1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
                                          1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
inline constexpr long double ThirtyTwos[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
                                               1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
inline constexpr long double FiveTwelves[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                                1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};
}  // namespace DecimalScale
