// The window's words beyond its captions: the names a screen reader gives
// the result line and the markers, the result line's menu, and the windows
// that menu opens. Every front end shows them as they are. UTF-8.
#pragma once

#include "Window.h"

#include <array>
#include <string>
#include <string_view>

// The result line's name; what it says is the sentence.
inline constexpr std::string_view ResultLineName = "результат";

// The result line's menu: copying the sentence, then the two windows, each
// item named by the title of the window it opens.
inline constexpr std::string_view CopyResultText = "Скопировать";
inline constexpr std::string_view StepsTitle = "Как найдено";
inline constexpr std::string_view HelpTitle = "Справка";
// The tip of the help button in the steps window.
inline constexpr std::string_view HelpHint = "Как пользоваться программой (F1)";

// The «Задача» window: a problem typed as in a notebook, and its solution.
inline constexpr std::string_view ProblemMenuText = "Задача по условию…";
inline constexpr std::string_view ProblemTitle = "Задача";
inline constexpr std::string_view CopySolutionText = "Скопировать решение";
inline constexpr std::string_view PrintText = "Печать…";
inline constexpr std::string_view IntoWindowText = "В окно";

// Its row of buttons for what a phone's keyboard lacks: what each inserts,
// and the spelling the problem reader takes instead.
struct TInsertKey {
    std::string_view text;
    std::string_view phoneSpelling;
};

inline constexpr std::array<TInsertKey, 6> InsertKeys{{
    {"ν", "ню"},
    {"ρ", "ро"},
    {"Δ", "d"},
    {"³", "3"},
    {"°", "C"},
    {"·10^", "e"},
}};

// A marker is named by its row: "масса: отметка".
inline std::string MarkerName(std::string_view rowCaption) { return std::string(rowCaption) + ": отметка"; }

// What ticking a marker does, in the words of the first step's button.
inline std::string MarkerDescription(std::string_view rowCaption)
{
    const std::string_view firstStep = FindControl(TControlKind::Button, FirstStepButton)->caption;
    return "«" + std::string(firstStep) + "» запишет 0 в поле «" + std::string(rowCaption) + "»";
}
