// The solve problems and first steps shared by the tests of every front end,
// read from solve-cases.json (turned into C++ tables when the tests are built).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TSolveCase {
    std::string_view name;
    std::vector<std::pair<int, std::string_view>> fields;  // edit number, text
    std::string_view others;                               // the text of every field not named
    std::vector<int> ticks;                                // check box numbers
    int button;                                            // 0: every solve command
    char32_t onlyMark;                                     // 0: run with either mark
    std::string_view sentence;                             // what Label1 shows after the click
    std::string_view error;                                // or the error box's text
    std::vector<std::string_view> steps;                   // what "Как найдено" then shows, with the comma
    std::vector<std::string_view> stepsInShort;            // and the result line's tool tip, a line each

    bool IsError() const noexcept { return !error.empty(); }
    bool RunsWith(char32_t mark) const noexcept { return onlyMark == 0 || onlyMark == mark; }
    // The case's own button, or every solve command's.
    std::vector<int> Buttons() const;
    // The text of field n, or of the sentence or error, as typed with mark:
    // the cases are written with the comma.
    std::string FieldText(int edit, char32_t mark) const;
    std::string Typed(std::string_view text, char32_t mark) const;
};

const std::vector<TSolveCase>& SolveCases();
// The case of that name; throws when there is none.
const TSolveCase& SolveCaseNamed(std::string_view name);

// The marks every case runs with.
inline constexpr char32_t CaseMarks[] = {U',', U'.'};

// "первый шаг" pressed with some boxes ticked: the fields that become "0".
struct TFirstStepCase {
    std::string_view name;
    std::vector<int> ticks;   // check box numbers
    std::vector<int> zeroed;  // edit numbers
};

const std::vector<TFirstStepCase>& FirstStepCases();
