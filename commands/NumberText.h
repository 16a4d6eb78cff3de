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
};

// Reads a field's text (UTF-8). Throws ConversionError for a text that is not
// a number, ArithmeticFault (overflow) for a number too large for a double.
double ParseNumber(std::string_view text, char32_t decimalMark);

// General format with 15 significant digits; never fails on a finite double.
std::string FormatNumber(double value, char32_t decimalMark);

// The decimal mark for a locale's decimal symbol: the symbol when it is
// exactly one character, otherwise ".".
char32_t DecimalMarkFor(std::u32string_view localeSymbol) noexcept;
