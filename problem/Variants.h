// Variants of one problem for a class: a template whose values may be ranges
// or lists,
//
//     газ: {азот, кислород}
//     m = 10…50 г, шаг 5
//     T = {300, 350, 400} К
//     Найти: {p, n}
//
// drawn anew for every variant from a seed, and each variant read and solved
// for the answer key. A range steps by its "шаг", or else by one unit in the
// last decimal place its ends are written with (0,5…2,5 by 0,1); its values
// are exact decimals, written as the template writes its numbers. A list's
// items are apart at a comma that is no decimal mark: {0,5, 1,5} is two.
// The same seed gives the same variants on every machine.
#pragma once

#include "Decimal.h"
#include "Problem.h"
#include "Workbook.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// SplitMix64 (Steele, Lea and Flood, 2014): nothing but 64-bit integer
// arithmetic, so that a seed gives the same numbers on every machine and
// with every standard library.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) noexcept : state_(seed) {}

    std::uint64_t Next() noexcept;
    // Uniform in 0 … bound − 1 for bound > 0: the draws from the last,
    // incomplete run of bound numbers are drawn again rather than folded
    // onto the low ones.
    std::uint64_t Below(std::uint64_t bound) noexcept;

private:
    std::uint64_t state_;
};

// The alternatives a template offers at one place: a list's items as typed,
// or a range's values.
struct TChoice {
    std::vector<std::string> items;  // a list's; empty for a range
    TDecimal first;
    TDecimal step;
    std::uint64_t steps = 0;  // the range's last value is first + steps · step
    char32_t decimalMark = U',';

    std::uint64_t Count() const noexcept { return items.empty() ? steps + 1 : items.size(); }
    std::string Alternative(std::uint64_t index) const;
};

// A template read: its problem's text cut at the choices, pieces[0], a value
// of choices[0], pieces[1], …, pieces.back().
struct TTemplate {
    std::vector<std::string> pieces;
    std::vector<TChoice> choices;

    // The text with the alternative picks[i] at choice i.
    std::string Text(const std::vector<std::uint64_t>& picks) const;
};

// The template of the one problem a text holds, or every error in its
// ranges and lists at its line and column in the text.
std::variant<TTemplate, std::vector<TProblemError>> ReadTemplate(std::string_view text);

struct TVariant {
    std::string text;  // the problem as the sheet prints it
    TWorkedProblem worked;
};

// count variants, no two alike while the template has combinations left.
std::vector<TVariant> MakeVariants(const TTemplate& problem, int count, std::uint64_t seed);

// The sheet, «Вариант 1», «Вариант 2», …, and after a form feed the answer
// key with each variant's rounded and exact answer, headed with the seed.
std::string VariantsText(const std::vector<TVariant>& variants, std::uint64_t seed, char32_t decimalMark);
// The same as a page: each variant kept together on paper, the key on a
// page of its own.
std::string VariantsHtml(const std::vector<TVariant>& variants, std::uint64_t seed, char32_t decimalMark);
