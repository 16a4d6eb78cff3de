#include "Arithmetic.h"

#include <cstdint>

namespace {

#if defined(__x86_64__) || defined(__i386__)
// x87: all six conditions masked, precision control 11 (64 bits), rounding 00.
constexpr std::uint16_t DefaultControlWord = 0x037F;
constexpr std::uint16_t ControlModeBits = 0x0F3F;  // precision, rounding, condition masks
// SSE: all conditions masked, round to nearest, no flush-to-zero, no
// denormals-are-zero (a subnormal double is a known value).
constexpr std::uint32_t DefaultMxcsr = 0x1F80;
constexpr std::uint32_t MxcsrModeBits = 0xFFC0;

std::uint16_t ReadControlWord()
{
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

std::uint32_t ReadMxcsr()
{
    std::uint32_t csr = 0;
    asm volatile("stmxcsr %0" : "=m"(csr));
    return csr;
}
#endif

}  // namespace

bool InDefaultArithmeticMode()
{
#if defined(__x86_64__) || defined(__i386__)
    const bool x87Default =
        !ExtendedIsHardware || (ReadControlWord() & ControlModeBits) == (DefaultControlWord & ControlModeBits);
    return x87Default && (ReadMxcsr() & MxcsrModeBits) == (DefaultMxcsr & MxcsrModeBits);
#else
    return true;
#endif
}

void ResetArithmeticMode()
{
#if defined(__x86_64__) || defined(__i386__)
    const std::uint16_t cw = DefaultControlWord;
    const std::uint32_t csr = DefaultMxcsr;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(cw));
    asm volatile("ldmxcsr %0" : : "m"(csr));
#endif
    if (!InDefaultArithmeticMode()) {
        throw std::logic_error("the floating-point unit refused the default arithmetic mode");
    }
}
