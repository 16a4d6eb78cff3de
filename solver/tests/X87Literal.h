// Whether an extended value has exactly the encoding the compiler gives a
// long double literal: the check of constants written as exact encodings.
// Only where long double is the x87 format.
#pragma once

#include "Arithmetic.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

inline bool SameAsLiteral(TExtended x, long double literal)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &literal, 10);
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return x.Significand() == significand && x.BiasedExponent() == (signAndExponent & 0x7FFFu) &&
           x.Negative() == ((signAndExponent >> 15) != 0);
}

#endif
