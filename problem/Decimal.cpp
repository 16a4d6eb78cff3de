#include "Decimal.h"

#include "Bits.h"
#include "NumberText.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// digits × factor, in place.
void MultiplySmall(std::string& digits, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        const std::uint64_t t = static_cast<std::uint64_t>(*d - '0') * factor + carry;
        *d = static_cast<char>('0' + t % 10);
        carry = t / 10;
    }
    for (; carry != 0; carry /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    }
}

// The magnitudes of a and b written to the same power of ten, the lower of
// the two exponents.
struct TAligned {
    std::string a;
    std::string b;
    int exponent;
};

TAligned Aligned(const TDecimal& a, const TDecimal& b)
{
    const int exponent = std::min(a.Exponent(), b.Exponent());
    const auto padded = [&](const TDecimal& x) {
        return x.Digits() + std::string(static_cast<std::size_t>(x.Exponent() - exponent), '0');
    };
    return {padded(a), padded(b), exponent};
}

// Magnitudes of non-zero values, so without leading zeros.
bool Below(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

// a + b, or a - b for a >= b, digit by digit from the right.
std::string AddOrSubtract(const std::string& a, const std::string& b, bool subtract)
{
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        int t = subtract ? x - y - carry : x + y + carry;
        carry = subtract ? (t < 0 ? 1 : 0) : t / 10;
        t = subtract ? t + 10 * carry : t % 10;
        sum += static_cast<char>('0' + t);
    }
    if (carry != 0) {
        sum += '1';
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// The significant digits laid out with the mark: "385", "0.016", "12300".
std::string WrittenOut(const std::string& digits, int magnitude, const std::string& mark)
{
    if (magnitude < 0) {
        return "0" + mark + std::string(static_cast<std::size_t>(-magnitude) - 1, '0') + digits;
    }
    const std::size_t whole = static_cast<std::size_t>(magnitude) + 1;
    if (digits.size() <= whole) {
        return digits + std::string(whole - digits.size(), '0');
    }
    return digits.substr(0, whole) + mark + digits.substr(whole);
}

// The digits with the mark after the first: "7,53".
std::string Mantissa(const std::string& digits, const std::string& mark)
{
    return digits.size() > 1 ? digits.substr(0, 1) + mark + digits.substr(1) : digits;
}

std::string Superscript(int n)
{
    static constexpr const char* Digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string out;
    for (const char c : std::to_string(n < 0 ? -n : n)) {
        out += Digits[c - '0'];
    }
    return (n < 0 ? "⁻" : "") + out;
}

}  // namespace

TDecimal::TDecimal(bool negative, std::string digits, int exponent)
    : negative_(negative), digits_(std::move(digits)), exponent_(exponent)
{
    if (!std::all_of(digits_.begin(), digits_.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw std::invalid_argument("decimal digits expected");
    }
    const std::size_t first = digits_.find_first_not_of('0');
    if (first == std::string::npos) {
        *this = TDecimal();
        return;
    }
    const std::size_t last = digits_.find_last_not_of('0');
    exponent_ += static_cast<int>(digits_.size() - 1 - last);
    digits_ = digits_.substr(first, last + 1 - first);
}

TDecimal TDecimal::FromText(std::string_view text)
{
    const auto refuse = [&] { return std::invalid_argument("not a decimal: " + std::string(text)); };
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += negative ? 1 : 0;
    std::string digits;
    int exponent = 0;
    bool fraction = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.' && !fraction) {
            fraction = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
            exponent -= fraction ? 1 : 0;
        } else {
            throw refuse();
        }
    }
    if (digits.empty()) {
        throw refuse();
    }
    if (i < text.size()) {
        const std::string_view power = text.substr(i + 1);
        const bool down = !power.empty() && power[0] == '-';
        const std::string_view magnitude = power.substr(down ? 1 : 0);
        if (magnitude.empty() || magnitude.size() > 4 ||
            !std::all_of(magnitude.begin(), magnitude.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            throw refuse();
        }
        const int n = std::stoi(std::string(magnitude));
        exponent += down ? -n : n;
    }
    return TDecimal(negative, std::move(digits), exponent);
}

TDecimal TDecimal::FromDouble(double value)
{
    if (!std::isfinite(value)) {
        throw std::invalid_argument("not a finite double");
    }
    const auto bits = Bits::BitCast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int q = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        q = biased - 1075;
    }
    // m × 2^q, and for q < 0 the same as m × 5^-q × 10^q: whole numbers
    // both, multiplied out up to 13 factors at a time (5^13 < 2^32).
    std::string digits = std::to_string(m);
    for (int left = q < 0 ? -q : q; left > 0; left -= 13) {
        std::uint32_t factor = 1;
        for (int k = 0; k < std::min(left, 13); ++k) {
            factor *= q < 0 ? 5 : 2;
        }
        MultiplySmall(digits, factor);
    }
    return TDecimal((bits >> 63) != 0, std::move(digits), q < 0 ? q : 0);
}

TDecimal TDecimal::operator-() const
{
    TDecimal negated = *this;
    negated.negative_ = !IsZero() && !negative_;
    return negated;
}

TDecimal operator+(const TDecimal& a, const TDecimal& b)
{
    if (a.IsZero() || b.IsZero()) {
        return a.IsZero() ? b : a;
    }
    const TAligned x = Aligned(a, b);
    if (a.negative_ == b.negative_) {
        return TDecimal(a.negative_, AddOrSubtract(x.a, x.b, false), x.exponent);
    }
    const bool aLarger = !Below(x.a, x.b);
    return TDecimal(aLarger ? a.negative_ : b.negative_,
                    aLarger ? AddOrSubtract(x.a, x.b, true) : AddOrSubtract(x.b, x.a, true), x.exponent);
}

TDecimal operator*(const TDecimal& a, const TDecimal& b)
{
    if (a.IsZero() || b.IsZero()) {
        return {};
    }
    std::vector<unsigned> product(a.digits_.size() + b.digits_.size(), 0);
    for (std::size_t i = a.digits_.size(); i-- > 0;) {
        for (std::size_t j = b.digits_.size(); j-- > 0;) {
            product[i + j + 1] += static_cast<unsigned>((a.digits_[i] - '0') * (b.digits_[j] - '0'));
        }
    }
    std::string digits(product.size(), '0');
    unsigned carry = 0;
    for (std::size_t k = product.size(); k-- > 0;) {
        const unsigned t = product[k] + carry;
        digits[k] = static_cast<char>('0' + t % 10);
        carry = t / 10;
    }
    return TDecimal(a.negative_ != b.negative_, std::move(digits), a.exponent_ + b.exponent_);
}

TDecimal TDecimal::RoundedTo(int significantDigits, TTies ties) const
{
    if (significantDigits < 1) {
        throw std::invalid_argument("at least one significant digit");
    }
    const auto kept = static_cast<std::size_t>(significantDigits);
    if (digits_.size() <= kept) {
        return *this;
    }
    std::string digits = digits_.substr(0, kept);
    // Normalised, a 5 that is the last digit is an exact half.
    const bool half = digits_[kept] == '5' && kept + 1 == digits_.size();
    const bool odd = (digits.back() - '0') % 2 != 0;
    if (digits_[kept] > '5' || (digits_[kept] == '5' && (!half || ties == TTies::AwayFromZero || odd))) {
        digits = AddOrSubtract(digits, "1", false);
    }
    return TDecimal(negative_, std::move(digits), exponent_ + static_cast<int>(digits_.size() - kept));
}

double TDecimal::ToDouble() const
{
    if (IsZero()) {
        return 0.0;
    }
    return ParseNumber(FieldText(*this, U'.'), U'.');
}

std::string FieldText(const TDecimal& value, char32_t decimalMark)
{
    if (value.IsZero()) {
        return "0";
    }
    // ParseNumber reads the same digits and power of ten whatever the
    // layout, so the field may look as the window's own numbers do: written
    // out where FormatNumber writes them out, with one digit before the mark
    // and an exponent elsewhere.
    const std::string mark(MarkText(decimalMark).View());
    const std::string sign = value.Negative() ? "-" : "";
    const int magnitude = value.Magnitude();
    if (magnitude < -4 || magnitude > 14) {
        return sign + Mantissa(value.Digits(), mark) + "E" + std::to_string(magnitude);
    }
    return sign + WrittenOut(value.Digits(), magnitude, mark);
}

std::string DecimalText(const TDecimal& value, char32_t decimalMark, int minimumDigits)
{
    if (value.IsZero()) {
        return "0";
    }
    std::string digits = value.Digits();
    if (static_cast<int>(digits.size()) < minimumDigits) {
        digits.resize(static_cast<std::size_t>(minimumDigits), '0');
    }
    const std::string mark(MarkText(decimalMark).View());
    const int magnitude = value.Magnitude();
    const std::string sign = value.Negative() ? "-" : "";
    if (magnitude < -3 || magnitude > 4) {
        return sign + Mantissa(digits, mark) + "·10" + Superscript(magnitude);
    }
    return sign + WrittenOut(digits, magnitude, mark);
}

std::string AnswerText(double value, char32_t decimalMark)
{
    constexpr int SignificantFigures = 3;
    return DecimalText(TDecimal::FromDouble(value).RoundedTo(SignificantFigures), decimalMark, SignificantFigures);
}

std::string JsonNumber(double value)
{
    if (value == 0.0) {
        return std::signbit(value) ? "-0" : "0";
    }
    constexpr int Precision = 17;
    const TDecimal rounded = TDecimal::FromDouble(value).RoundedTo(Precision, TDecimal::TTies::ToEven);
    const int magnitude = rounded.Magnitude();
    const std::string sign = rounded.Negative() ? "-" : "";
    if (magnitude < -4 || magnitude >= Precision) {
        const int shown = magnitude < 0 ? -magnitude : magnitude;
        return sign + Mantissa(rounded.Digits(), ".") + (magnitude < 0 ? "e-" : "e+") + (shown < 10 ? "0" : "") +
               std::to_string(shown);
    }
    return sign + WrittenOut(rounded.Digits(), magnitude, ".");
}
