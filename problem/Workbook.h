// A text of one or more problems, each read and solved: what the «Задача»
// views show and what the command line prints, worked out once for all of
// them.
#pragma once

#include "Problem.h"
#include "SchoolForm.h"
#include "Solve.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TWorkedProblem {
    int firstLine;                        // in the text
    std::vector<TProblemError> errors{};  // it could not be read
    std::optional<TProblem> problem{};
    std::optional<TProblemSolution> solution{};
    std::string fault{};  // solving it overflowed: the error box's text

    bool Read() const noexcept { return errors.empty(); }
    bool Solved() const noexcept { return solution.has_value() && solution->found; }
};

// The problems of a text, separated by blank lines or a line "---".
std::vector<TWorkedProblem> WorkProblems(std::string_view text);

// Each problem in school form, or its errors «строка 3: …»; headed
// «Задача 1», «Задача 2», … when there are several.
std::string WorkedText(const std::vector<TWorkedProblem>& problems, char32_t decimalMark);
std::string WorkedHtml(const std::vector<TWorkedProblem>& problems, char32_t decimalMark);

// What «В окно» puts into the window: the text's one problem, read, with a
// field for every value it gives, and solved as the window solves it, so
// that the window shows the same answer; or, with no problem, why not.
struct TForWindow {
    const TProblem* problem = nullptr;
    std::string why{};
};
TForWindow ProblemForWindow(const std::vector<TWorkedProblem>& problems);

// The answer key: a numbered line per problem, «1. T ≈ 385 К», «2. нельзя
// найти: …», or what kept it from being read or solved; with the exact value
// beside a rounded answer when asked.
enum class TKeyDigits { Rounded, WithExact };
std::string AnswerKeyText(const std::vector<TWorkedProblem>& problems, char32_t decimalMark, TKeyDigits digits);
// The same as an HTML list, <ol class="answers">.
std::string AnswerKeyHtml(const std::vector<TWorkedProblem>& problems, char32_t decimalMark, TKeyDigits digits);
