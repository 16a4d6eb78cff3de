// The characters of a typed problem: UTF-8 in and out, and the keys under
// which a typed spelling is compared with a table's. Internal to the reader
// and its tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ProblemText {

// An invalid byte becomes U+FFFD, so that every byte of the text still
// counts as one character of its line.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);

// Spaces of any width count alike.
bool IsSpace(char32_t c) noexcept;

// One character for one, so that a folded text keeps its columns: the
// look-alike Cyrillic letters become their Latin twins (р → p, С → C), every
// dash and minus becomes "-", ∆ becomes Δ, the micro sign μ, º the degree
// sign, any space " ". Case is kept.
char32_t Fold(char32_t c) noexcept;

// The key of a spelling: folded, superscript and subscript digits and signs
// as plain ones, and spaces, "^", "_" and "." left out, so that "м³", "m^3"
// and "м3", or "мм рт. ст." and "ммртст", share one key. A word (a gas's
// name, a label) is compared in lower case, and then only the lower-case
// look-alikes fold: "Н" is "н" in a word, not "H".
enum class TCase { Kept, Ignored };
std::u32string Key(std::u32string_view spelling, TCase letterCase);
std::u32string Key(std::string_view utf8Spelling, TCase letterCase);

// The value of a superscript digit, or -1.
int SuperscriptDigit(char32_t c) noexcept;

}  // namespace ProblemText

namespace ProblemText {

// "a, b или c", as a message lists what it accepts.
std::string ListWithOr(const std::vector<std::string>& items);

}  // namespace ProblemText
