// libFuzzer target: any bytes given to ParseNumber give a number or one of
// its two errors, and whatever FormatNumber prints reads back to the same text.
//
// The first byte picks the decimal mark: a comma, a full stop, U+066B, or a
// code point taken from the next three bytes (which may be a digit, a sign or
// no valid character at all).
#include "NumberText.h"

#include "Arithmetic.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Marks with which FormatNumber's text is also unambiguous to read.
bool IsPlainMark(char32_t mark)
{
    return DecimalMarkFor(std::u32string_view(&mark, 1)) == mark &&
           std::u32string_view(U"0123456789+-eE ").find(mark) == std::u32string_view::npos;
}

void CheckReadsBack(double value, char32_t mark)
{
    const std::string shown = FormatNumber(value, mark);
    Require(!shown.empty());
    if (!IsPlainMark(mark)) {
        return;
    }
    try {
        Require(FormatNumber(ParseNumber(shown, mark), mark) == shown);
    } catch (const ArithmeticFault& e) {
        // Only the largest doubles print as a text above the overflow bound.
        Require(e.Kind() == TArithmeticFaultKind::Overflow && std::fabs(value) > 1.7976931348623e308);
    } catch (const ConversionError&) {
        Require(false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    char32_t mark = U',';
    std::size_t skip = 1;
    switch (data[0] % 4) {
    case 0:
        mark = U',';
        break;
    case 1:
        mark = U'.';
        break;
    case 2:
        mark = U'\u066B';
        break;
    default:
        mark = 0;
        for (std::size_t k = 1; k < 4 && k < size; ++k) {
            mark = (mark << 8) | data[k];
        }
        skip = size < 4 ? size : 4;
        break;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + skip), size - skip);

    try {
        const double value = ParseNumber(text, mark);
        Require(std::isfinite(value));
        CheckReadsBack(value, mark);
    } catch (const ConversionError& e) {
        const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
        Require(std::strcmp(e.what(), expected.c_str()) == 0);
    } catch (const ArithmeticFault& e) {
        Require(e.Kind() == TArithmeticFaultKind::Overflow);
    }

    // The same bytes as a double, for FormatNumber on every bit pattern.
    if (text.size() >= sizeof(double)) {
        double value = 0.0;
        std::memcpy(&value, text.data(), sizeof value);
        if (std::isfinite(value)) {
            CheckReadsBack(value, mark);
        }
    }
    return 0;
}
