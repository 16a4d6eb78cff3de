#include "ArithmeticFault.h"

namespace {

const char* MessageOf(TArithmeticFaultKind kind)
{
    switch (kind) {
    case TArithmeticFaultKind::Overflow:
        return "Floating point overflow";
    case TArithmeticFaultKind::DivisionByZero:
        return "Floating point division by zero";
    case TArithmeticFaultKind::InvalidOperation:
        return "Invalid floating point operation";
    }
    return "Invalid floating point operation";
}

}  // namespace

ArithmeticFault::ArithmeticFault(TArithmeticFaultKind kind) : std::runtime_error(MessageOf(kind)), kind_(kind) {}

void RaiseArithmeticFault(TArithmeticFaultKind kind) { throw ArithmeticFault(kind); }
