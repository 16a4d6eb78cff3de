// What the files rule_model.py writes are made of: operands, cases and worked
// examples, shared by the tests of both rule tables, and the bit-for-bit
// comparison they are held to.
#pragma once

#include "Bits.h"
#include "Quantities.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TOperand {
    TQuantity quantity;
    double value;
};

struct TRuleCase {
    int rule;
    std::vector<TOperand> operands;
    double expected;  // extended evaluation, rounded once to double
    double inDouble;  // the same formula computed in double throughout
};

struct TWorkedExample {
    int rule;
    std::vector<TOperand> operands;
    double expected;  // zero: the target stays unknown
};

inline std::string Hex(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

inline bool SameBits(double a, double b) { return Bits::BitCast<std::uint64_t>(a) == Bits::BitCast<std::uint64_t>(b); }

inline TQuantityValues ValuesOf(const std::vector<TOperand>& operands)
{
    TQuantityValues values;
    for (const TOperand& o : operands)
        values[o.quantity] = o.value;
    return values;
}
