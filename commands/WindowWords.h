// The window's words beyond its captions: the names a screen reader gives
// the result line and the markers, the result line's menu, and the windows
// that menu opens. Every front end shows them as they are. UTF-8.
#pragma once

#include "Window.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The result line's name; what it says is the sentence.
inline constexpr std::string_view ResultLineName = "результат";

// The result line's menu: copying the sentence, then the windows it opens,
// the steps and the help named by their windows' titles.
inline constexpr std::string_view CopyResultText = "Скопировать";
inline constexpr std::string_view StepsTitle = "Как найдено";
inline constexpr std::string_view HelpTitle = "Справка";
// The tip of the help button in the steps window.
inline constexpr std::string_view HelpHint = "Как пользоваться программой (F1)";
// Opens the «Задача» window (ProblemTitle, below) on a problem typed as its
// statement reads.
inline constexpr std::string_view ProblemMenuText = "Задача по условию…";

// A marker is named by its row: "масса: отметка".
inline std::string MarkerName(std::string_view rowCaption) { return std::string(rowCaption) + ": отметка"; }

// What ticking a marker does, in the words of the first step's button.
inline std::string MarkerDescription(std::string_view rowCaption)
{
    const std::string_view firstStep = FindControl(TControlKind::Button, FirstStepButton)->caption;
    return "«" + std::string(firstStep) + "» запишет 0 в поле «" + std::string(rowCaption) + "»";
}

// The page, when its core cannot load or is from another build than the
// page: the result line says so, with a button that loads the page again.
inline constexpr std::string_view PageLoadFailedText = "Страница загрузилась не полностью. Обновите её.";
inline constexpr std::string_view PageReloadText = "Обновить";
// Where the window is stacked to fit a narrow screen, each field shows its
// quantity as a school table heads a column: its name, then its symbol and
// SI unit, "масса m, кг". This is the second part, kept on one line.
inline std::string SymbolAndUnit(TQuantity q)
{
    const TQuantityInfo& info = InfoOf(q);
    const std::string_view unit = info.unit;
    return std::string(info.symbol) + (unit.empty() ? "" : ", " + std::string(unit));
}
// And a button beside the result line opens its menu, as a long press does.
inline constexpr std::string_view ResultMenuButtonName = "Меню результата";
inline constexpr std::string_view ResultMenuButtonSign = "⋮";

// The «Задача» window: a problem typed as in a notebook, and its solution.
inline constexpr std::string_view ProblemTitle = "Задача";
inline constexpr std::string_view ProblemTextName = "условие задачи";
inline constexpr std::string_view SolutionName = "решение";
// What the solution shows while there is no problem to solve, and the
// example the empty text box shows greyed.
inline constexpr std::string_view ProblemHint =
    "Напишите условие, как в тетради: каждую величину с новой строки, с единицами, и что найти. "
    "Несколько задач разделяйте пустой строкой. Например:";
inline constexpr std::string_view ProblemExample = "газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T";

// A button of the window: its caption and its tip, the keys in the tip.
struct TProblemButton {
    std::string_view caption;
    std::string_view tip;
};
inline constexpr TProblemButton OpenProblemButton{"Открыть…", "Открыть условие из текстового файла (Ctrl+O)"};
inline constexpr TProblemButton SaveProblemButton{"Сохранить…", "Сохранить условие в текстовый файл (Ctrl+S)"};
inline constexpr TProblemButton PrintSolutionButton{"Печать…", "Напечатать решение (Ctrl+P)"};
inline constexpr TProblemButton SavePdfButton{"Сохранить PDF…", "Сохранить решение в файл PDF"};
inline constexpr TProblemButton CopySolutionButton{"Скопировать решение", "Скопировать решение как текст"};
inline constexpr TProblemButton IntoWindowButton{
    "В окно", "Записать задачу в поля окна в единицах СИ, 0 в остальные, и нажать кнопку искомой величины"};
// Why «В окно» cannot be pressed.
inline constexpr std::string_view NothingToPutHint = "Сначала напишите задачу";
inline constexpr std::string_view ErrorsToMendHint = "Сначала исправьте ошибки в условии";
inline std::string OneProblemHint(std::size_t count)
{
    return "В окно можно поставить только одну задачу, а здесь их " + std::to_string(count);
}
inline std::string WithoutFieldHint(const std::vector<TQuantity>& quantities)
{
    std::string symbols;
    for (const TQuantity q : quantities) {
        symbols += (symbols.empty() ? "" : ", ") + std::string(InfoOf(q).symbol);
    }
    return "В окне нет поля для " + symbols;
}
// The window would answer otherwise, or not at all.
inline constexpr std::string_view SchoolFormulasHint = "Эту задачу решают школьные формулы, а в окне их нет";

// The row of buttons that type what a keyboard lacks, each at the cursor.
// What a phone can type instead reads the same.
struct TProblemInsert {
    std::string_view text;          // inserted
    std::string_view name;          // as a screen reader says it
    std::string_view example;       // a line that uses it
    std::string_view phone;         // what to type instead
    std::string_view phoneExample;  // the same line so typed
};
// clang-format off
inline constexpr auto ProblemInserts = std::to_array<TProblemInsert>({
    {"ν",    "ню",                  "ν = 2 моль",    "ню", "ню = 2 моль"},
    {"ρ",    "ро",                  "ρ = 1,2 кг/м³", "ро", "ро = 1,2 кг/м³"},
    {"Δ",    "дельта",              "ΔT = 20 К",     "d",  "dT = 20 К"},
    {"³",    "в кубе",              "V = 2 м³",      "3",  "V = 2 м3"},
    {"°",    "градус",              "t = 27 °C",     "C",  "t = 27 C"},
    {"·10^", "на десять в степени", "p = 2·10^5 Па", "e",  "p = 2e5 Па"},
});
// clang-format on

inline std::string InsertTip(const TProblemInsert& insert)
{
    return "Вставить «" + std::string(insert.text) + "»: " + std::string(insert.example) + ". С телефона: «" +
           std::string(insert.phone) + "»: " + std::string(insert.phoneExample);
}

// A newer version of the page has taken over from the one shown, which a
// reload replaces.
inline constexpr std::string_view NewVersionText = "Готова новая версия страницы.";
inline constexpr std::string_view NewVersionReloadText = "Обновить";
