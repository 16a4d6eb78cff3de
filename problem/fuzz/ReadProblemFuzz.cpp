// libFuzzer target: any bytes read as a problem give the problem or its
// errors, never an exception; every error and note points into the text, and
// every value is the double of its exact SI decimal. The same bytes split as
// a file give problems that start where the file says.
#include "Problem.h"

#include "Bits.h"
#include "Text.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// The length of each line in characters.
std::vector<std::size_t> LineLengths(std::string_view text)
{
    std::vector<std::size_t> lengths;
    for (std::size_t end = text.find('\n');; end = text.find('\n')) {
        lengths.push_back(ProblemText::Decode(text.substr(0, end)).size());
        if (end == std::string_view::npos) {
            return lengths;
        }
        text.remove_prefix(end + 1);
    }
}

// Texts quote what was typed, invalid bytes as U+FFFD.
bool IsUtf8(const std::string& text) { return ProblemText::Encode(ProblemText::Decode(text)) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr int FirstLine = 7;
    const std::vector<std::size_t> lengths = LineLengths(text);
    const auto inText = [&](int line) {
        return line >= FirstLine && line < FirstLine + static_cast<int>(lengths.size());
    };

    const auto read = ReadProblem(text, FirstLine);
    if (const auto* errors = std::get_if<std::vector<TProblemError>>(&read)) {
        Require(!errors->empty());
        for (const TProblemError& error : *errors) {
            Require(inText(error.line));
            Require(error.column >= 1 && static_cast<std::size_t>(error.column) <=
                                             lengths[static_cast<std::size_t>(error.line - FirstLine)] + 1);
            Require(!error.message.empty() && IsUtf8(error.message));
        }
    } else {
        const TProblem& problem = std::get<TProblem>(read);
        Require(inText(problem.wanted.line));
        for (const TGivenValue& given : problem.given) {
            Require(inText(given.line));
            Require(std::isfinite(given.value));
            Require(Bits::BitCast<std::uint64_t>(given.value) == Bits::BitCast<std::uint64_t>(given.si.ToDouble()));
            Require(problem.Given(given.quantity) == &given);
        }
        for (const TNote& note : problem.notes) {
            Require(inText(note.line) && IsUtf8(note.text));
        }
    }

    for (const TProblemText& part : SplitProblems(text)) {
        Require(part.firstLine >= 1 && static_cast<std::size_t>(part.firstLine) <= lengths.size());
        Require(text.find(part.text) != std::string_view::npos);
    }
    return 0;
}
