// The quantities of one portion of ideal gas and one change of its state,
// and the constants of the formulas. Which control shows a quantity is the
// window's business, not the solver's: the window shows those before
// FirstSchoolQuantity, and the school formulas alone know the rest.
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
    // Known to the school formulas alone. The first state of two is the
    // one of p, V and T.
    qDegreesOfFreedom,
    qPressure2,
    qVolume2,
    qTemperature2,
    qDeltaP,
    qPressureRatio,
    qVolumeRatio,
    qTemperatureRatio,
    qInversePressureRatio,
    qInverseVolumeRatio,
    qInverseTemperatureRatio,
};
// The window's quantities come first; a field for any other fails to
// compile (Window.h).
inline constexpr TQuantity FirstSchoolQuantity = qDegreesOfFreedom;

// What the physics calls a quantity and how it is measured (SI).
struct TQuantityInfo {
    TQuantity quantity;
    const char* symbol;  // as the formulas write it
    const char* name;    // in words, lower case
    const char* unit;    // empty for a pure number
    // Where a formula compares two states: the symbol of this quantity in
    // the first (p₁ for p), and whether it is of the second state or
    // compares the two (p₂, p₂/p₁).
    const char* firstState = nullptr;
    bool ofTwoStates = false;
};

// One row per quantity, in the order of the enumeration.
// clang-format off
inline constexpr auto QuantityTable = std::to_array<TQuantityInfo>({
    {qMass, "m", "масса", "кг"},
    {qMolarMass, "M", "молярная масса", "кг/моль"},
    {qRelativeMass, "Mr", "относительная молекулярная масса", ""},
    {qAmount, "ν", "количество вещества", "моль"},
    {qVolume, "V", "объём", "м³", "V₁"},
    {qTemperature, "T", "температура", "К", "T₁"},
    {qPressure, "p", "давление", "Па", "p₁"},
    {qConcentration, "n", "концентрация", "м⁻³"},
    {qParticleMass, "m0", "масса одной молекулы", "кг"},
    {qMoleculeCount, "N", "число молекул", ""},
    {qDensity, "ρ", "плотность", "кг/м³"},
    {qMeanKineticEnergy, "E", "средняя кинетическая энергия молекулы", "Дж"},
    {qMeanSquareSpeed, "v²", "средний квадрат скорости", "м²/с²"},
    {qEnergyTemperature, "Θ", "температура в энергетических единицах", "Дж"},
    {qGasWork, "A", "работа газа", "Дж"},
    {qInternalEnergy, "U", "внутренняя энергия", "Дж"},
    {qDeltaT, "ΔT", "изменение температуры", "К"},
    {qDeltaV, "ΔV", "изменение объёма", "м³"},
    {qDeltaU, "ΔU", "изменение внутренней энергии", "Дж"},
    {qHeat, "Q", "количество теплоты", "Дж"},
    {qDegreesOfFreedom, "i", "число степеней свободы", ""},
    {qPressure2, "p₂", "конечное давление", "Па", nullptr, true},
    {qVolume2, "V₂", "конечный объём", "м³", nullptr, true},
    {qTemperature2, "T₂", "конечная температура", "К", nullptr, true},
    {qDeltaP, "Δp", "изменение давления", "Па"},
    {qPressureRatio, "p₂/p₁", "отношение конечного давления к начальному", "", nullptr, true},
    {qVolumeRatio, "V₂/V₁", "отношение конечного объёма к начальному", "", nullptr, true},
    {qTemperatureRatio, "T₂/T₁", "отношение конечной температуры к начальной", "", nullptr, true},
    {qInversePressureRatio, "p₁/p₂", "отношение начального давления к конечному", "", nullptr, true},
    {qInverseVolumeRatio, "V₁/V₂", "отношение начального объёма к конечному", "", nullptr, true},
    {qInverseTemperatureRatio, "T₁/T₂", "отношение начальной температуры к конечной", "", nullptr, true},
});
// clang-format on

inline constexpr std::size_t QuantityCount = QuantityTable.size();

static_assert(
    [] {
        for (std::size_t i = 0; i < QuantityCount; ++i) {
            if (QuantityTable[i].quantity != i) {
                return false;
            }
        }
        return true;
    }(),
    "QuantityTable: one row per quantity, in enumeration order");

constexpr const TQuantityInfo& InfoOf(TQuantity q) noexcept { return QuantityTable[q]; }

// In the window, zero of either sign means "unknown"; every other value,
// subnormals included, is known. The school formulas hold what is known
// apart from the values (TKnownValues), so that a given 0 is known.
constexpr bool IsUnknown(double value) noexcept { return value == 0.0; }

struct TQuantityValues {
    std::array<double, QuantityCount> values{};

    constexpr double& operator[](TQuantity q) noexcept { return values[q]; }
    constexpr double operator[](TQuantity q) const noexcept { return values[q]; }
    friend constexpr bool operator==(const TQuantityValues&, const TQuantityValues&) = default;
};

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
inline constexpr float One = 1.0f;
inline constexpr float OneAndAHalf = 1.5f;
inline constexpr float Two = 2.0f;
// 12.465 = 1.5·R as a coefficient of its own
inline constexpr TExtended EnergyPerMoleKelvin = TExtended::FromBits(false, 0x4002, 0xC770A3D70A3D70A4);
inline constexpr float GramsPerKilogram = 1000.0f;  // molar mass in kg/mol from Mr

// The constants as texts name them, and the values the formulas compute
// with.
struct TConstantInfo {
    const char* symbol;  // as the formulas write it
    const char* name;    // in words, lower case
    const char* unit;
    TExtended value;
};

// In the order a textbook lists them.
inline constexpr auto ConstantTable = std::to_array<TConstantInfo>({
    {"NA", "число Авогадро", "моль⁻¹", AvogadroNumber},
    {"R", "универсальная газовая постоянная", "Дж/(моль·К)", GasConstant},
    {"k", "постоянная Больцмана", "Дж/К", BoltzmannConstant},
});
