// The numeric model of the solver: 80-bit extended intermediates, doubles in
// store, and overflow / division by zero / invalid operation as errors.
//
// Everything that computes goes through TExtended and RoundToDouble, so a
// target without a hardware 80-bit type can swap in a software type here.
#pragma once

#include <cfloat>
#include <cmath>
#include <stdexcept>

static_assert(LDBL_MANT_DIG == 64, "the solver needs long double to be the x87 80-bit extended format");
static_assert(DBL_MANT_DIG == 53, "double must be IEEE binary64");

enum class TArithmeticFaultKind { Overflow, DivisionByZero, InvalidOperation };

class ArithmeticFault : public std::runtime_error {
public:
    explicit ArithmeticFault(TArithmeticFaultKind kind);
    TArithmeticFaultKind Kind() const noexcept { return kind_; }

private:
    TArithmeticFaultKind kind_;
};

// One extended-precision value. The operators round to extended (64-bit
// significand, ties to even) and report a trapped condition at the operation
// that meets it, as a check of the result rather than a hardware signal.
class TExtended {
public:
    constexpr TExtended(long double value) noexcept : value_(value) {}  // NOLINT: implicit by design
    constexpr TExtended(double value) noexcept : value_(value) {}       // NOLINT: a double loads exactly
    constexpr TExtended(float value) noexcept : value_(value) {}        // NOLINT: single constants are exact

    constexpr long double Value() const noexcept { return value_; }

    friend TExtended operator*(TExtended a, TExtended b) { return Checked(a.value_ * b.value_); }
    friend TExtended operator+(TExtended a, TExtended b) { return Checked(a.value_ + b.value_); }
    friend TExtended operator-(TExtended a, TExtended b) { return Checked(a.value_ - b.value_); }
    friend TExtended operator/(TExtended a, TExtended b)
    {
        if (b.value_ == 0.0L) {
            throw ArithmeticFault(a.value_ == 0.0L ? TArithmeticFaultKind::InvalidOperation
                                                   : TArithmeticFaultKind::DivisionByZero);
        }
        return Checked(a.value_ / b.value_);
    }

private:
    static TExtended Checked(long double r)
    {
        if (!std::isfinite(r)) [[unlikely]] {
            throw ArithmeticFault(std::isnan(r) ? TArithmeticFaultKind::InvalidOperation
                                                : TArithmeticFaultKind::Overflow);
        }
        return TExtended(r);
    }

    long double value_;
};

// Rounds to the nearest double (ties to even, gradual underflow, zeros keep
// their sign). A magnitude of 2^1024 - 2^970 or more raises the overflow fault.
inline double RoundToDouble(TExtended x)
{
    const double d = static_cast<double>(x.Value());
    if (std::isinf(d)) [[unlikely]] {
        throw ArithmeticFault(TArithmeticFaultKind::Overflow);
    }
    return d;
}

// Puts the floating-point unit into the default mode: 64-bit precision, round
// to nearest, every condition masked (faults are found by checks, above), no
// pending condition, no flush-to-zero. Throws std::logic_error when the unit
// does not hold that mode afterwards.
void ResetArithmeticMode();

// True when the unit is in the default mode; start-up and tests check it.
bool InDefaultArithmeticMode();
