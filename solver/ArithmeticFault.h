// The error that a trapped arithmetic condition raises.
#pragma once

#include <stdexcept>

enum class TArithmeticFaultKind { Overflow, DivisionByZero, InvalidOperation };

class ArithmeticFault : public std::runtime_error {
public:
    explicit ArithmeticFault(TArithmeticFaultKind kind);
    TArithmeticFaultKind Kind() const noexcept { return kind_; }

private:
    TArithmeticFaultKind kind_;
};

// Throws ArithmeticFault(kind); out of line, so that the checks that call it
// stay small.
[[noreturn]] void RaiseArithmeticFault(TArithmeticFaultKind kind);
