// The window's words beyond its captions: the names a screen reader gives
// the result line and the markers, the result line's menu, and the windows
// that menu opens. Every front end shows them as they are. UTF-8.
#pragma once

#include "Window.h"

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

// A marker is named by its row: "масса: отметка".
inline std::string MarkerName(std::string_view rowCaption) { return std::string(rowCaption) + ": отметка"; }

// What ticking a marker does, in the words of the first step's button.
inline std::string MarkerDescription(std::string_view rowCaption)
{
    const std::string_view firstStep = FindControl(TControlKind::Button, FirstStepButton)->caption;
    return "«" + std::string(firstStep) + "» запишет 0 в поле «" + std::string(rowCaption) + "»";
}
