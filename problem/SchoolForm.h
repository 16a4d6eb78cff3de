// A solved problem written as a school notebook writes it:
//
//     Дано:                    Решение:
//     газ: кислород            1. температура T = … = 385,078219013237 К
//     m = 16 г                 Ответ: T ≈ 385 К
//     СИ:
//     m = 16 г = 0,016 кг
//     Найти: T
//
// once as its lines, then laid out as plain text or as HTML that prints well.
// The numbers of the steps and the exact answer are the window's, in the
// given decimal mark.
#pragma once

#include "Problem.h"
#include "Solve.h"

#include <string>
#include <string_view>
#include <vector>

struct TSchoolForm {
    std::vector<std::string> given;  // «Дано:» as typed
    std::vector<std::string> si;     // «СИ:» what was converted: "m = 16 г = 0,016 кг"
    // What the steps take from tables: "R = 8,31 Дж/(моль·К)", the gas's M
    // and i ("i = 5 (азот, двухатомный)"), or what they assume of the gas
    // («газ считаем одноатомным (i = 3)»).
    std::vector<std::string> constants;
    std::string wanted;              // «Найти:» "T"
    std::vector<std::string> steps;  // «Решение:» numbered, each with the condition it relied on
    std::string answer;              // «Ответ:» "T ≈ 385 К", or why it cannot be found
    std::string exact;               // the value as the window shows it, with its unit, when the answer rounds it
    std::vector<std::string> notes;  // remarks on likely slips
};

TSchoolForm WriteSchoolForm(const TProblem& problem, const TProblemSolution& solution, char32_t decimalMark);

// The answer with the exact value after it when there is one:
// "T ≈ 385 К (точнее: 385,078219013237 К)".
std::string AnswerWithExact(const TSchoolForm& form);

// One problem as plain text, a heading line first when one is given.
std::string SchoolFormText(const TSchoolForm& form, const std::string& heading = {});

// One problem as an HTML fragment, <article class="problem">, with the
// heading as its <h2> when given.
std::string SchoolFormHtml(const TSchoolForm& form, const std::string& heading = {});

// The style that lays such fragments out on screen and on paper.
std::string_view SchoolFormStyle();

// A whole page of such fragments, with its title and that style.
std::string HtmlPage(const std::string& title, const std::string& body);
