// The twenty quantities of one portion of ideal gas and one change of its
// state, where each sits in the window, and the constants of the formulas.
#pragma once

#include "Arithmetic.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum TQuantity : std::uint8_t {
    qMass,
    qMolarMass,
    qRelativeMass,
    qAmount,
    qVolume,
    qTemperature,
    qPressure,
    qConcentration,
    qParticleMass,
    qMoleculeCount,
    qDensity,
    qMeanKineticEnergy,
    qMeanSquareSpeed,
    qEnergyTemperature,
    qGasWork,
    qInternalEnergy,
    qDeltaT,
    qDeltaV,
    qDeltaU,
    qHeat,
};

inline constexpr std::size_t QuantityCount = 20;

// Zero of either sign means "unknown"; every other value, subnormals
// included, is known.
constexpr bool IsUnknown(double value) noexcept { return value == 0.0; }

struct TQuantityValues {
    std::array<double, QuantityCount> values{};

    constexpr double& operator[](TQuantity q) noexcept { return values[q]; }
    constexpr double operator[](TQuantity q) const noexcept { return values[q]; }
    friend constexpr bool operator==(const TQuantityValues&, const TQuantityValues&) = default;
};

// Where a quantity lives in the window. Controls are named by their number
// (edit 7 is Edit7); button 0 means the row has no button of its own.
struct TQuantityInfo {
    TQuantity quantity;
    const char* symbol;  // as the formulas write it
    int edit;
    int marker;
    int button;
    const char* caption;  // the window's words for the row: its button or label
};

// clang-format off
inline constexpr std::array<TQuantityInfo, QuantityCount> QuantityTable{{
    {qMass, "m", 1, 1, 1, "масса"},
    {qMolarMass, "M", 2, 8, 2, "молярная масса"},
    {qRelativeMass, "Mr", 3, 2, 3, "относительная масса"},
    {qAmount, "ν", 4, 9, 6, "колличество вещества"},
    {qVolume, "V", 5, 3, 5, "объем"},
    {qTemperature, "T", 6, 10, 7, "температура"},
    {qPressure, "p", 7, 4, 4, "давление"},
    {qConcentration, "n", 8, 11, 8, "концентрация"},
    {qParticleMass, "m0", 9, 5, 9, "масса одной частицы"},
    {qMoleculeCount, "N", 10, 12, 10, "число молекул"},
    {qDensity, "ρ", 11, 6, 11, "плотность"},
    {qMeanKineticEnergy, "E", 12, 13, 12, "энергия кинетическая средняя"},
    {qMeanSquareSpeed, "v²", 13, 7, 13, "скорость в квадрате средняя"},
    {qEnergyTemperature, "Θ", 14, 14, 14, "энергетическая температура"},
    {qGasWork, "A", 15, 15, 16, "работа газа"},
    {qInternalEnergy, "U", 16, 16, 17, "внутренняя энергия"},
    {qDeltaT, "ΔT", 17, 20, 0, "дельта T"},
    {qDeltaV, "ΔV", 18, 19, 0, "дельта V"},
    {qDeltaU, "ΔU", 19, 21, 0, "дельта U"},
    {qHeat, "Q", 20, 22, 18, "колличество теплоты"},
}};
// clang-format on

constexpr const TQuantityInfo& InfoOf(TQuantity q) noexcept { return QuantityTable[q]; }

// Physical constants (SI), as the nearest 80-bit extended values, written as
// their encodings (sign, biased exponent, significand) so that every target
// holds the same bits.
// R = 8.31 J/(mol·K)
inline constexpr TExtended GasConstant = TExtended::FromBits(false, 0x4002, 0x84F5C28F5C28F5C3);
// k = 1.38e-23 J/K
inline constexpr TExtended BoltzmannConstant = TExtended::FromBits(false, 0x3FB3, 0x857725243E3EB65E);
// NA = 6.02e23 1/mol, exact in extended
inline constexpr TExtended AvogadroNumber = TExtended::FromBits(false, 0x404D, 0xFEF4F885469B0880);

// Coefficients of the formulas, each with the precision it is held in.
// 1/3 and 2/3, the correctly rounded extended quotients
inline constexpr TExtended OneThird = TExtended::FromBits(false, 0x3FFD, 0xAAAAAAAAAAAAAAAB);
inline constexpr TExtended TwoThirds = TExtended::FromBits(false, 0x3FFE, 0xAAAAAAAAAAAAAAAB);
inline constexpr float OneAndAHalf = 1.5f;
inline constexpr float Two = 2.0f;
// 12.465 = 1.5·R as a coefficient of its own
inline constexpr TExtended EnergyPerMoleKelvin = TExtended::FromBits(false, 0x4002, 0xC770A3D70A3D70A4);
inline constexpr float GramsPerKilogram = 1000.0f;  // molar mass in kg/mol from Mr
