// A school problem as a student writes it in a notebook, read into SI values:
//
//     газ: кислород
//     m = 16 г
//     p = 1 МПа
//     V = 1,6 л
//     Найти: T
//
// A part is a line, or a piece of one between ";". It gives a value
// ("m = 16 г", "Дано: m = 16 г"), names the one wanted quantity ("Найти: T",
// "T = ?", "T - ?"), holds a quantity constant ("p = const"), names the
// process ("процесс: изобарный", "изобарный процесс"), or names the gas or
// its kind ("газ: кислород", "газ: одноатомный"). Of two states of the gas,
// the first is written p1, V1, T1 (or p, V, T), the second p2, V2, T2, and
// their ratios p2/p1, V1/V2, …. A line's text from
// "#" on is a remark, and not read. Symbols, units and
// gases are those of Tables.h; a symbol's case is its meaning (m and M, t and
// T). Numbers take "," or ".", spaces between thousands, and a power of ten
// as "1,6e-19", "2·10^5", "2×10⁵" or "10⁻³". A number without a unit is in
// SI, and a note says so; t without one is in °C.
//
// Every value is converted exactly: the number as written times its unit's
// factor, plus 273 for a temperature in °C (not for a change), as a decimal;
// the double is what the window reads from that decimal's text.
#pragma once

#include "Decimal.h"
#include "Tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A value as given.
struct TGivenValue {
    TQuantity quantity;
    int line;            // in the file
    int column;          // of the symbol, in characters from 1
    std::string text;    // the part as typed: "m = 16 г"
    std::string symbol;  // as typed: "m", "t", "v", "m₀"
    TDecimal number;     // as written: 16
    // The unit the number is in: the one written, or for a bare number the
    // symbol's own (°C for t) or else the SI unit. No unit for a pure
    // number (Mr, N).
    TUnitUse unit;
    bool unitWritten;
    TDecimal measured;  // the number in SI: 0,016 (kg); T for t, the speed for v
    bool squared;       // the quantity is measured squared: v² for v
    TDecimal si;        // the quantity's SI value
    double value;       // si as the window reads it
    bool firstState;    // named as of the first of two states: p1, t1
};

// The quantity to find.
struct TWanted {
    TQuantity quantity;
    int line;
    int column;
    std::string symbol;  // as typed
    bool squared;        // named as v: the speed, the root of v²
    bool firstState;     // named as of the first of two states: p1, t1
    // Named as t: the unit the answer is given in too, °C.
    std::optional<TUnitUse> alsoIn;
};

// A remark on a plausible slip, never a refusal: "может быть, °C?".
struct TNote {
    int line;
    std::string text;
};

// A problem read without errors: a quantity is given once at most, and the
// wanted one is not given. The named gas's M is its own (TGas::molarMass), not
// a given value; a given M, Mr or i agrees with it, and a given change agrees
// with the process (ΔV = 0 if any, when isochoric).
struct TProblem {
    std::vector<TGivenValue> given;  // in the order typed
    TWanted wanted;
    std::vector<TQuantity> constants;  // held constant: p = const, m = const, or by the process, in the order typed
    std::vector<TCondition> conditions;  // the process: by "p = const" or «процесс: изобарный», each once
    const TGas* gas = nullptr;           // the gas named, if any
    std::optional<TGasKind> gasKind;  // the named gas's kind, or the kind named alone
    std::vector<TNote> notes;         // in the order of their lines
    // What the problem states, part by part as typed: the values, the gas,
    // what is held constant; the wanted quantity left out. «Дано:» lists it.
    std::vector<std::string> statements;

    // The value given for q: nullptr when the problem does not give it. A
    // value written as 0 is given.
    const TGivenValue* Given(TQuantity q) const noexcept;
    bool IsConstant(TQuantity q) const noexcept;
    bool States(TCondition condition) const noexcept;
};

// What is wrong in a part, and where: the line (in the file) and the column
// (1-based, in characters), and the message in Russian without the line.
struct TProblemError {
    int line;
    int column;
    std::string message;
};

// "строка 3: …", as a window shows an error.
std::string WithLineNumber(const TProblemError& error);

// Reads a problem whose first line is line firstLine of its file. Every
// part's error, sorted by line and column, or the problem.
std::variant<TProblem, std::vector<TProblemError>> ReadProblem(std::string_view text, int firstLine = 1);

// The problems of a file: separated by blank lines or a line "---", each
// with the line number of its first line. A stretch of remarks alone (a
// sheet's heading) is no problem.
struct TProblemText {
    int firstLine;
    std::string text;
};

std::vector<TProblemText> SplitProblems(std::string_view file);
