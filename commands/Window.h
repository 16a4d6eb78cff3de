// The window as every front end shows it: its controls with their places,
// captions and tab order, which field and marker box hold each quantity, and
// which box is "p=coust". No toolkit here, so the desktop window and the web
// page are built from the same description.
#pragma once

#include "Quantities.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

// Every control once, in the order the window creates them: name, kind,
// left, top, width, height (client area, 96 dpi), caption, tab order (-1: no
// focus). A front end that keeps a member per control expands this list.
// Ten markers carry their own names as captions; at 17 pixels wide the text
// lies beyond the box and is never seen.
// clang-format off
#define FIZIKA_WINDOW_CONTROLS(X) \
    X(Label1, Label, 259, 448, 21, 13, "", -1) \
    X(Label2, Label, 368, 384, 45, 13, "дельта T", -1) \
    X(Label3, Label, 208, 384, 45, 13, "дельта V", -1) \
    X(Label4, Label, 304, 424, 46, 13, "дельта U", -1) \
    X(Button1, Button, 0, 8, 75, 25, "масса", 0) \
    X(Button2, Button, 472, 8, 97, 25, "молярная масса", 1) \
    X(Button3, Button, 0, 48, 121, 25, "относительная масса", 2) \
    X(Edit1, Edit, 160, 8, 41, 21, "", 3) \
    X(Edit2, Edit, 352, 8, 41, 21, "", 4) \
    X(Edit3, Edit, 160, 48, 41, 21, "", 5) \
    X(Edit4, Edit, 352, 48, 41, 21, "", 6) \
    X(Button6, Button, 440, 48, 129, 25, "колличество вещества", 7) \
    X(Button4, Button, 0, 128, 73, 25, "давление", 8) \
    X(Edit5, Edit, 160, 88, 41, 21, "", 9) \
    X(Button5, Button, -8, 88, 65, 25, "объем", 10) \
    X(Button7, Button, 496, 88, 75, 25, "температура", 11) \
    X(Edit6, Edit, 352, 88, 41, 21, "", 12) \
    X(Edit7, Edit, 160, 128, 41, 21, "", 13) \
    X(Button8, Button, 480, 128, 89, 25, "концентрация", 14) \
    X(Edit8, Edit, 352, 128, 41, 21, "", 15) \
    X(Button9, Button, 0, 168, 121, 25, "масса одной частицы", 16) \
    X(Edit9, Edit, 160, 168, 41, 21, "", 17) \
    X(Button10, Button, 480, 168, 89, 25, "число молекул", 18) \
    X(Edit10, Edit, 352, 168, 41, 21, "", 19) \
    X(Button11, Button, 0, 208, 65, 25, "плотность", 20) \
    X(Edit11, Edit, 160, 208, 41, 21, "", 21) \
    X(Button12, Button, 400, 208, 169, 25, "энергия кинетическая средняя", 22) \
    X(Edit12, Edit, 352, 208, 41, 21, "", 23) \
    X(Button13, Button, 0, 248, 161, 25, "скорость в квадрате средняя", 24) \
    X(Edit13, Edit, 160, 248, 41, 21, "", 25) \
    X(Button14, Button, 408, 248, 161, 25, "энергетическая температура", 26) \
    X(Edit14, Edit, 352, 248, 41, 21, "", 27) \
    X(CheckBox1, CheckBox, 208, 8, 17, 17, "", 28) \
    X(CheckBox2, CheckBox, 208, 48, 17, 17, "", 29) \
    X(CheckBox3, CheckBox, 208, 88, 17, 17, "", 30) \
    X(CheckBox4, CheckBox, 208, 128, 17, 17, "", 31) \
    X(CheckBox5, CheckBox, 208, 168, 17, 17, "", 32) \
    X(CheckBox6, CheckBox, 208, 208, 17, 17, "", 33) \
    X(CheckBox7, CheckBox, 208, 248, 17, 17, "", 34) \
    X(CheckBox8, CheckBox, 336, 8, 17, 17, "", 35) \
    X(CheckBox9, CheckBox, 336, 48, 17, 17, "", 36) \
    X(CheckBox10, CheckBox, 336, 88, 17, 17, "CheckBox10", 37) \
    X(CheckBox11, CheckBox, 336, 128, 17, 17, "CheckBox11", 38) \
    X(CheckBox12, CheckBox, 336, 168, 17, 17, "CheckBox12", 39) \
    X(CheckBox13, CheckBox, 336, 208, 17, 17, "CheckBox13", 40) \
    X(CheckBox14, CheckBox, 336, 248, 17, 17, "CheckBox14", 41) \
    X(Button15, Button, 248, 8, 67, 25, "первый шаг", 42) \
    X(Button16, Button, 0, 280, 73, 25, "работа газа", 43) \
    X(Button17, Button, 456, 280, 113, 25, "внутренняя энергия", 44) \
    X(Edit15, Edit, 160, 280, 41, 21, "", 45) \
    X(Edit16, Edit, 352, 280, 41, 21, "", 46) \
    X(CheckBox15, CheckBox, 208, 280, 17, 17, "", 47) \
    X(CheckBox16, CheckBox, 336, 280, 17, 17, "CheckBox16", 48) \
    X(CheckBox17, CheckBox, 264, 344, 73, 17, "m=coust", 49) \
    X(CheckBox18, CheckBox, 352, 344, 73, 17, "p=coust", 50) \
    X(Edit17, Edit, 320, 376, 41, 21, "", 51) \
    X(Edit18, Edit, 160, 376, 41, 21, "", 52) \
    X(CheckBox19, CheckBox, 144, 376, 17, 17, "CheckBox19", 53) \
    X(CheckBox20, CheckBox, 304, 376, 17, 17, "CheckBox20", 54) \
    X(Button18, Button, 0, 320, 121, 25, "колличество теплоты", 55) \
    X(Edit19, Edit, 256, 416, 41, 21, "", 56) \
    X(CheckBox21, CheckBox, 240, 416, 17, 17, "CheckBox21", 57) \
    X(Edit20, Edit, 160, 320, 41, 21, "", 58) \
    X(CheckBox22, CheckBox, 208, 320, 17, 17, "CheckBox22", 59)
// clang-format on

enum class TControlKind : std::uint8_t { Label, Button, Edit, CheckBox };

struct TControl {
    std::string_view name;
    TControlKind kind;
    int number;  // 7 for Edit7
    int left;
    int top;
    int width;
    int height;
    std::string_view caption;  // UTF-8
    int tabOrder;              // -1: takes no focus
};

namespace WindowDetail {
constexpr int NumberIn(std::string_view name)
{
    int number = 0;
    for (const char c : name) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
        }
    }
    return number;
}
}  // namespace WindowDetail

// clang-format off
#define FIZIKA_CONTROL_ROW(name, kind, left, top, width, height, caption, tabOrder) \
    TControl{#name, TControlKind::kind, WindowDetail::NumberIn(#name), left, top, width, height, caption, tabOrder},
inline constexpr auto Controls = std::to_array<TControl>({FIZIKA_WINDOW_CONTROLS(FIZIKA_CONTROL_ROW)});
#undef FIZIKA_CONTROL_ROW
// clang-format on

constexpr std::size_t CountOf(TControlKind kind)
{
    std::size_t count = 0;
    for (const TControl& control : Controls) {
        count += control.kind == kind ? 1 : 0;
    }
    return count;
}
// The controls of a kind are numbered 1 to their count (checked below): the
// fields are Edit1 to Edit<EditCount>.
inline constexpr int ButtonCount = static_cast<int>(CountOf(TControlKind::Button));
inline constexpr int EditCount = static_cast<int>(CountOf(TControlKind::Edit));
inline constexpr int CheckBoxCount = static_cast<int>(CountOf(TControlKind::CheckBox));
// Every control but the labels takes the focus in turn.
inline constexpr std::size_t TabStopCount = Controls.size() - CountOf(TControlKind::Label);

inline constexpr std::string_view WindowCaption = "физика";
inline constexpr int WindowLeft = 99;  // the window opens here, not centred
inline constexpr int WindowTop = 89;
inline constexpr int WindowWidth = 594;  // outer size, frame included
inline constexpr int WindowHeight = 498;
// The longest text a field takes, a line edit's usual limit: a longer paste
// is cut there, so that the error box quoting it is laid out at once.
inline constexpr int FieldMaxLength = 32767;

// Where the control of that kind and number stands in Controls; -1 when
// there is none. (An index rather than a pointer: sanitizers keep pointer
// comparisons out of constant expressions.)
constexpr int IndexOfControl(TControlKind kind, int number)
{
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (Controls[i].kind == kind && Controls[i].number == number) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The front ends and the port find a control by its kind and number.
static_assert(
    [] {
        for (std::size_t i = 0; i < Controls.size(); ++i) {
            const TControl& control = Controls[i];
            if (control.number < 1 || static_cast<std::size_t>(control.number) > CountOf(control.kind) ||
                IndexOfControl(control.kind, control.number) != static_cast<int>(i)) {
                return false;
            }
        }
        return true;
    }(),
    "Controls: each kind numbered 1, 2, ... once each");

// The control of that kind and number; nullptr when there is none.
constexpr const TControl* FindControl(TControlKind kind, int number)
{
    const int index = IndexOfControl(kind, number);
    return index < 0 ? nullptr : &Controls[static_cast<std::size_t>(index)];
}

// Where a quantity sits: its field, the marker box beside it, and the control
// whose caption names the row (its button, or the label of a change). The
// window has a row for each quantity it shows, not for every quantity.
struct TMarkerPair {
    TQuantity quantity;
    int checkBox;
    int edit;
    TControlKind captionKind;
    int captionNumber;
};

// clang-format off
inline constexpr auto MarkerPairs = std::to_array<TMarkerPair>({
    {qMass,              1,  1,  TControlKind::Button, 1},
    {qMolarMass,         8,  2,  TControlKind::Button, 2},
    {qRelativeMass,      2,  3,  TControlKind::Button, 3},
    {qAmount,            9,  4,  TControlKind::Button, 6},
    {qVolume,            3,  5,  TControlKind::Button, 5},
    {qTemperature,       10, 6,  TControlKind::Button, 7},
    {qPressure,          4,  7,  TControlKind::Button, 4},
    {qConcentration,     11, 8,  TControlKind::Button, 8},
    {qParticleMass,      5,  9,  TControlKind::Button, 9},
    {qMoleculeCount,     12, 10, TControlKind::Button, 10},
    {qDensity,           6,  11, TControlKind::Button, 11},
    {qMeanKineticEnergy, 13, 12, TControlKind::Button, 12},
    {qMeanSquareSpeed,   7,  13, TControlKind::Button, 13},
    {qEnergyTemperature, 14, 14, TControlKind::Button, 14},
    {qGasWork,           15, 15, TControlKind::Button, 16},
    {qInternalEnergy,    16, 16, TControlKind::Button, 17},
    {qDeltaT,            20, 17, TControlKind::Label,  2},
    {qDeltaV,            19, 18, TControlKind::Label,  3},
    {qDeltaU,            21, 19, TControlKind::Label,  4},
    {qHeat,              22, 20, TControlKind::Button, 18},
});
// clang-format on

// The row of a quantity the window shows; std::out_of_range for one it does
// not show.
constexpr const TMarkerPair& RowOf(TQuantity q)
{
    for (const TMarkerPair& pair : MarkerPairs) {
        if (pair.quantity == q) {
            return pair;
        }
    }
    throw std::out_of_range("the window shows no field for this quantity");
}

// Whether the window has a field for q.
constexpr bool ShowsField(TQuantity q)
{
    for (const TMarkerPair& pair : MarkerPairs) {
        if (pair.quantity == q) {
            return true;
        }
    }
    return false;
}

constexpr int EditOf(TQuantity q) { return RowOf(q).edit; }
constexpr int MarkerOf(TQuantity q) { return RowOf(q).checkBox; }

// The window's words for a quantity's row: the caption of its button or label.
constexpr std::string_view RowCaptionOf(TQuantity q)
{
    const TMarkerPair& row = RowOf(q);
    const int index = IndexOfControl(row.captionKind, row.captionNumber);
    return index < 0 ? std::string_view{} : Controls[static_cast<std::size_t>(index)].caption;
}

// The two boxes beside no field: conditions of the problem, not markers.
inline constexpr int MassConstantBox = 17;      // "m=coust", read by nothing
inline constexpr int PressureConstantBox = 18;  // "p=coust"
inline constexpr std::array ConditionBoxes{MassConstantBox, PressureConstantBox};

inline constexpr int FirstStepButton = 15;  // "первый шаг"

// Every field has one row, every box is one row's marker or a condition,
// each quantity has at most one row, and each row is named by a control.
static_assert(
    [] {
        const auto rowsWhere = [](auto holds) { return std::count_if(MarkerPairs.begin(), MarkerPairs.end(), holds); };
        for (int edit = 1; edit <= EditCount; ++edit) {
            if (rowsWhere([edit](const TMarkerPair& pair) { return pair.edit == edit; }) != 1) {
                return false;
            }
        }
        for (int box = 1; box <= CheckBoxCount; ++box) {
            if (rowsWhere([box](const TMarkerPair& pair) { return pair.checkBox == box; }) +
                    std::count(ConditionBoxes.begin(), ConditionBoxes.end(), box) !=
                1) {
                return false;
            }
        }
        for (const TMarkerPair& pair : MarkerPairs) {
            if (rowsWhere([&pair](const TMarkerPair& other) { return other.quantity == pair.quantity; }) != 1 ||
                IndexOfControl(pair.captionKind, pair.captionNumber) < 0) {
                return false;
            }
        }
        return static_cast<int>(MarkerPairs.size()) == EditCount;
    }(),
    "MarkerPairs: one row per field, each marker and quantity once, every box a marker or a condition");

// The solver counts the window's quantities as those before the school
// formulas' own.
static_assert(
    [] {
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            if (ShowsField(static_cast<TQuantity>(q)) != (q < FirstSchoolQuantity)) {
                return false;
            }
        }
        return true;
    }(),
    "MarkerPairs: a row for each quantity before FirstSchoolQuantity, and for no other");
