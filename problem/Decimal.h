// Exact decimal numbers, for reading a problem's values into SI without a
// rounding on the way, and the texts of an answer.
#pragma once

#include <string>
#include <string_view>

// (-1)^negative × digits × 10^exponent, exactly. Kept normalised: no leading
// or trailing zeros in the digits, and zero with no digits and no sign, so
// that equal values compare equal.
class TDecimal {
public:
    TDecimal() = default;  // zero
    TDecimal(bool negative, std::string digits, int exponent);

    // "[-]digits[.digits][e[-]digits]" in ASCII, as the tables write their
    // factors; std::invalid_argument for any other text.
    static TDecimal FromText(std::string_view text);
    // The exact value of a finite double; std::invalid_argument otherwise.
    static TDecimal FromDouble(double value);

    bool IsZero() const noexcept { return digits_.empty(); }
    bool Negative() const noexcept { return negative_; }
    const std::string& Digits() const noexcept { return digits_; }
    int Exponent() const noexcept { return exponent_; }
    // The power of ten of the first digit: 2 for 385, -2 for 0.016.
    int Magnitude() const noexcept { return exponent_ + static_cast<int>(digits_.size()) - 1; }

    TDecimal operator-() const;
    friend TDecimal operator+(const TDecimal& a, const TDecimal& b);
    friend TDecimal operator*(const TDecimal& a, const TDecimal& b);
    friend bool operator==(const TDecimal&, const TDecimal&) = default;

    // Rounded to that many significant digits: half away from zero as school
    // rounding does, or half to even as printf does.
    enum class TTies { AwayFromZero, ToEven };
    TDecimal RoundedTo(int significantDigits, TTies ties = TTies::AwayFromZero) const;

    // The double that the window's ParseNumber reads from this value's text:
    // what a student typing the number in SI into a field gets. Throws as
    // ParseNumber does: ArithmeticFault for a value too large for a double,
    // ConversionError for a power of ten of 5000 or more either way.
    double ToDouble() const;

private:
    bool negative_ = false;
    std::string digits_;
    int exponent_ = 0;
};

// The value as a field of the window takes it, with the window's mark:
// "0,0016", "6,02E23". The field reads back exactly the double ToDouble
// gives.
std::string FieldText(const TDecimal& value, char32_t decimalMark);

// The value with the decimal mark, at least minimumDigits significant digits
// (trailing zeros added, never removed), written out in full from 0,001 up to
// 100 000 and as "7,53·10²⁵" (superscript digits and minus) outside that.
std::string DecimalText(const TDecimal& value, char32_t decimalMark, int minimumDigits = 0);

// An answer as a school notebook gives it: the double's exact value rounded
// to three significant figures, half away from zero, trailing zeros kept:
// "385", "0,0160", "1,00·10⁵", "7,53·10²⁵".
std::string AnswerText(double value, char32_t decimalMark);

// Seventeen significant digits, enough to read the same double back, as
// printf's "%.17g" writes them ("0.040000000000000001", "2.5e+25"), ties to
// even included: a JSON number. The value must be finite.
std::string JsonNumber(double value);
