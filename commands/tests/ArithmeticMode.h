// What a plug-in might do to the floating-point unit: 53-bit precision,
// flush-to-zero and denormals-are-zero. Nothing to disturb where the
// arithmetic is software.
#pragma once

#include "Arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>

inline void DisturbArithmeticMode()
{
#if defined(__x86_64__) || defined(__i386__)
    const std::uint16_t doublePrecision = 0x027F;
    const std::uint32_t flushToZero = 0x1F80 | 0x8040;
    asm volatile("fldcw %0" : : "m"(doublePrecision));
    asm volatile("ldmxcsr %0" : : "m"(flushToZero));
    EXPECT_FALSE(InDefaultArithmeticMode());
#endif
}
