// What the problem reader knows by name: units and their prefixes, the kinds
// of unit its messages name, the spellings of the symbols, the gases, and
// the processes.
// One row each; a spelling cell holds every spelling of its row, separated
// by "|", the first as texts write it. A typed spelling matches a table's
// when their keys agree (ProblemText::Key): look-alike Latin and Cyrillic
// letters, superscripts and plain digits, "^" and spaces do not count, so
// "м³" also reads "m3", "м^3" and "м3".
#pragma once

#include "Conditions.h"
#include "Decimal.h"
#include "Quantities.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The first spelling of a cell: how texts write it.
std::string_view FirstSpelling(const char* spellings) noexcept;

// ---------------------------------------------------------------------------
// Units

struct TUnit {
    const char* spellings;
    // The SI unit of what it measures: a quantity's unit as QuantityTable
    // writes it ("кг/м³"), or "м/с" for the speed v. A quantity's units are
    // the rows that measure its unit.
    const char* measures;
    const char* factor;          // decimal: the SI value of one of it
    const char* offset = "0";    // decimal added after the factor; never to a change (ΔT)
    bool takesPrefixes = false;  // мк, м, к, М, Г
};

// clang-format off
inline constexpr auto UnitTable = std::to_array<TUnit>({
    {"кг|kg", "кг", "1"},
    {"г|гр|g", "кг", "0.001", "0", true},
    {"т|t", "кг", "1000"},
    {"кг/моль|kg/mol", "кг/моль", "1"},
    {"г/моль|g/mol", "кг/моль", "0.001"},
    {"моль|mol", "моль", "1", "0", true},
    {"м³", "м³", "1"},
    {"дм³|dm³", "м³", "0.001"},
    {"см³", "м³", "0.000001"},
    {"л|l|L", "м³", "0.001", "0", true},
    {"К", "К", "1"},
    {"°C|C|℃|град", "К", "1", "273"},  // T = t + 273, as school books count
    {"Па|Pa", "Па", "1", "0", true},
    {"атм|atm", "Па", "101325"},
    {"мм рт. ст.|mmHg", "Па", "133.3"},
    {"бар|bar", "Па", "100000"},
    {"м⁻³|1/м³", "м⁻³", "1"},
    {"см⁻³|1/см³", "м⁻³", "1000000"},
    {"кг/м³|kg/m³", "кг/м³", "1"},
    {"г/см³|g/cm³", "кг/м³", "1000"},
    {"г/л|g/l|g/L", "кг/м³", "1"},
    {"Дж|J", "Дж", "1", "0", true},
    {"эВ|eV", "Дж", "1.6e-19", "0", true},
    {"м/с|m/s", "м/с", "1"},
    {"км/с|km/s", "м/с", "1000"},
    {"м²/с²|m²/s²", "м²/с²", "1"},
});
// clang-format on

struct TPrefix {
    const char* spellings;
    int exponent;  // of ten
};

inline constexpr auto PrefixTable = std::to_array<TPrefix>({
    {"мк|μ", -6},
    {"м", -3},
    {"к", 3},
    {"М", 6},
    {"Г|G", 9},
});

// What messages call the units of a kind: «не единица плотности».
struct TUnitKind {
    const char* measures;  // as in TUnit
    const char* genitive;
};

inline constexpr auto UnitKindTable = std::to_array<TUnitKind>({
    {"кг", "массы"},
    {"кг/моль", "молярной массы"},
    {"моль", "количества вещества"},
    {"м³", "объёма"},
    {"К", "температуры"},
    {"Па", "давления"},
    {"м⁻³", "концентрации"},
    {"кг/м³", "плотности"},
    {"Дж", "энергии"},
    {"м/с", "скорости"},
    {"м²/с²", "квадрата скорости"},
});

// A unit as written: its row, and its prefix when it has one ("кПа").
struct TUnitUse {
    const TUnit* unit = nullptr;
    const TPrefix* prefix = nullptr;

    friend bool operator==(const TUnitUse&, const TUnitUse&) = default;
};

// The unit a text spells, or nothing.
std::optional<TUnitUse> FindUnit(std::string_view typed);
// The unit of a kind whose first spelling is the kind itself: its SI unit.
const TUnit& SiUnitOf(std::string_view measures);
// The kind's row; std::out_of_range for a kind it lacks.
const TUnitKind& UnitKindOf(std::string_view measures);
// The SI value of one of it, with its prefix: 1000 for "кПа".
TDecimal FactorOf(const TUnitUse& use);
TDecimal OffsetOf(const TUnitUse& use);
// As texts write it: "кПа".
std::string UnitText(const TUnitUse& use);
// The units of a kind, the first spelling of each row: "кг/м³, г/см³ или г/л".
std::string UnitsOfKind(std::string_view measures);

// ---------------------------------------------------------------------------
// Symbols
//
// Every symbol of QuantityTable reads as its quantity, and so does its
// symbol in the first of two states (p₁ is p); a change also with "d",
// "дельта" or "delta" for "Δ" ("dT", "дельта T"). The rows below add the
// other spellings.

struct TSymbolRow {
    const char* spellings;
    TQuantity quantity;
    const char* measures = nullptr;  // the SI unit of the written value, when not the quantity's
    const char* bareUnit = nullptr;  // the unit of a number written without one, when not SI
    bool squared = false;            // the quantity is the written value squared
    bool firstState = false;         // names the quantity in the first of two states
};

// clang-format off
inline constexpr auto SymbolTable = std::to_array<TSymbolRow>({
    {"ню|nu", qAmount},
    {"ро|rho", qDensity},
    {"θ|тета|theta", qEnergyTemperature},
    {"t", qTemperature, nullptr, "°C"},                   // a Celsius temperature
    {"t₁", qTemperature, nullptr, "°C", false, true},    // of the first state
    {"t₂", qTemperature2, nullptr, "°C"},                 // of the second
    {"v", qMeanSquareSpeed, "м/с", nullptr, true},        // the root-mean-square speed: v² = v·v
});
// clang-format on

inline constexpr const char* ChangeSpellings = "Δ|d|дельта|delta";

// What a typed symbol means.
struct TSymbol {
    TQuantity quantity;
    const char* measures;  // the SI unit of the written value
    const char* bareUnit;  // the unit of a number written without one; nullptr: the SI unit
    bool squared;
    bool firstState = false;  // named as of the first of two states: p₁, t₁
};

// How a solution writes q: by its symbol in the first of two states when it
// was named so (p₁), else by its own (p).
const char* SymbolAsNamed(TQuantity q, bool firstState) noexcept;

std::optional<TSymbol> FindSymbol(std::string_view typed);
// A change (ΔT): its symbol begins with Δ. A unit's offset never applies to it.
bool IsChange(TQuantity q) noexcept;
// The symbols a problem may use, for a message: QuantityTable's and the rows
// that mean more than a respelling ("t", "v").
std::string KnownSymbols();

// ---------------------------------------------------------------------------
// Gases

// As school books class them, by the degrees of freedom of a molecule.
enum class TGasKind : std::uint8_t { Monatomic, Diatomic, Polyatomic };

struct TGasKindInfo {
    TGasKind kind;
    const char* name;  // as a problem writes it: «газ: одноатомный»
    int degreesOfFreedom;
};

inline constexpr std::array<TGasKindInfo, 3> GasKindTable{{
    {TGasKind::Monatomic, "одноатомный", 3},
    {TGasKind::Diatomic, "двухатомный", 5},
    {TGasKind::Polyatomic, "многоатомный", 6},
}};

constexpr const TGasKindInfo& InfoOf(TGasKind kind) noexcept { return GasKindTable[static_cast<std::size_t>(kind)]; }

struct TGas {
    const char* name;
    const char* formula;    // also a spelling of it; empty for air
    const char* molarMass;  // decimal, kg/mol, the school value
    TGasKind kind;
};

// clang-format off
inline constexpr auto GasTable = std::to_array<TGas>({
    {"гелий", "He", "0.004", TGasKind::Monatomic},
    {"неон", "Ne", "0.020", TGasKind::Monatomic},
    {"аргон", "Ar", "0.040", TGasKind::Monatomic},
    {"водород", "H₂", "0.002", TGasKind::Diatomic},
    {"азот", "N₂", "0.028", TGasKind::Diatomic},
    {"кислород", "O₂", "0.032", TGasKind::Diatomic},
    {"воздух", "", "0.029", TGasKind::Diatomic},
    {"углекислый газ", "CO₂", "0.044", TGasKind::Polyatomic},
    {"водяной пар", "H₂O", "0.018", TGasKind::Polyatomic},
    {"метан", "CH₄", "0.016", TGasKind::Polyatomic},
    {"аммиак", "NH₃", "0.017", TGasKind::Polyatomic},
});
// clang-format on

// By name in any case ("Кислород") or by formula ("O₂", "O2").
const TGas* FindGas(std::string_view typed);
std::optional<TGasKind> FindGasKind(std::string_view typed);
// Every gas and kind, for a message: "гелий, неон, …, аммиак или одноатомный, …".
std::string KnownGases();

// ---------------------------------------------------------------------------
// Processes
//
// A problem names its process ("процесс: изобарный", "изобарный процесс") or
// holds a quantity constant ("p = const"); either states a condition, which
// the school formulas read as a change known to be 0.

struct TProcess {
    const char* spellings;  // the first as «процесс: …» writes it
    TCondition condition;
};

// clang-format off
inline constexpr auto ProcessTable = std::to_array<TProcess>({
    {"изобарный|изобарное|изобарно|изобарический|изобарическое|изобарически", TCondition::ConstantPressure},
    {"изотермический|изотермическое|изотермически", TCondition::ConstantTemperature},
    {"изохорный|изохорное|изохорно|изохорический|изохорическое|изохорически", TCondition::ConstantVolume},
    {"адиабатный|адиабатное|адиабатно|адиабатический|адиабатическое|адиабатически", TCondition::Adiabatic},
});
// clang-format on

inline constexpr const char* ProcessWord = "процесс";

// What "X = const" may hold constant, and the condition that states: a
// portion of gas keeps its mass anyway, so m = const states none.
struct THeldConstant {
    TQuantity quantity;
    TCondition condition;
};

inline constexpr auto HeldConstantTable = std::to_array<THeldConstant>({
    {qPressure, TCondition::ConstantPressure},
    {qMass, TCondition::None},
    {qTemperature, TCondition::ConstantTemperature},
    {qVolume, TCondition::ConstantVolume},
});

// In any case, with or without the word "процесс" before or after it.
std::optional<TCondition> FindProcess(std::string_view typed);
// The quantity a condition holds constant, if "X = const" states it.
std::optional<TQuantity> HeldBy(TCondition condition) noexcept;
// Every process, for a message: "изобарный, изотермический, изохорный или адиабатный".
std::string KnownProcesses();
