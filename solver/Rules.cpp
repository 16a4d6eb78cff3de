#include "Rules.h"

#include <stdexcept>
#include <string>

namespace {

using X = TExtended;
using V = const TQuantityValues&;

// Operands in the symbols of the formulas; each loads its double exactly.
X m(V v) { return v[qMass]; }
X M(V v) { return v[qMolarMass]; }
X Mr(V v) { return v[qRelativeMass]; }
X nu(V v) { return v[qAmount]; }
X Vol(V v) { return v[qVolume]; }
X T(V v) { return v[qTemperature]; }
X p(V v) { return v[qPressure]; }
X n(V v) { return v[qConcentration]; }
X m0(V v) { return v[qParticleMass]; }
X N(V v) { return v[qMoleculeCount]; }
X rho(V v) { return v[qDensity]; }
X E(V v) { return v[qMeanKineticEnergy]; }
X v2(V v) { return v[qMeanSquareSpeed]; }
X Theta(V v) { return v[qEnergyTemperature]; }
X A(V v) { return v[qGasWork]; }
X U(V v) { return v[qInternalEnergy]; }
X dT(V v) { return v[qDeltaT]; }
X dV(V v) { return v[qDeltaV]; }
X dU(V v) { return v[qDeltaU]; }
X Q(V v) { return v[qHeat]; }
X i(V v) { return v[qDegreesOfFreedom]; }
X p2(V v) { return v[qPressure2]; }
X Vol2(V v) { return v[qVolume2]; }
X T2(V v) { return v[qTemperature2]; }
X dp(V v) { return v[qDeltaP]; }
X p21(V v) { return v[qPressureRatio]; }
X V21(V v) { return v[qVolumeRatio]; }
X T21(V v) { return v[qTemperatureRatio]; }
X p12(V v) { return v[qInversePressureRatio]; }
X V12(V v) { return v[qInverseVolumeRatio]; }
X T12(V v) { return v[qInverseTemperatureRatio]; }

constexpr X R = GasConstant;
constexpr X k = BoltzmannConstant;
constexpr X NA = AvogadroNumber;
constexpr X third = OneThird;
constexpr X twoThirds = TwoThirds;
constexpr X zero = 0.0f;
constexpr X one = One;
constexpr X oneAndAHalf = OneAndAHalf;
constexpr X two = Two;
constexpr X c12465 = EnergyPerMoleKelvin;
constexpr X thousand = GramsPerKilogram;

// Where a rule holds (TScope).
constexpr TScope any{};
constexpr TScope cp{TCondition::ConstantPressure};  // in the window: "p=coust" ticked
// A = (m / M) · R · ΔT solved for another quantity: the window fires it
// without the tick.
constexpr TScope cpAssumed{TCondition::None, TCondition::ConstantPressure};
// U = 1.5 · νRT and what follows from it (E is the energy of a molecule's
// motion as a whole, 1.5 · k · T: U = N · E counts no rotation either).
constexpr TScope monatomic{TCondition::None, TCondition::None, true};
constexpr TScope cT{TCondition::ConstantTemperature};
constexpr TScope cV{TCondition::ConstantVolume};
constexpr TScope q0{TCondition::Adiabatic};

// Every formula performs exactly the operations written, in that order and
// grouping; the parentheses are binding, not decoration.
// clang-format off
constexpr auto RuleTable = std::to_array<TRule>({
    // G1: ΔT
    {1, qDeltaT, {qGasWork, qMass, qMolarMass}, {}, cpAssumed,
     [](V v) { return A(v) / ((m(v) / M(v)) * R); }, "A / ((m / M) · R)"},
    // G2: A. The work done by the gas: Q = ΔU + A gives A = Q − ΔU, the same
    // sign as p·ΔV.
    {2, qGasWork, {qPressure, qDeltaV}, {}, cp,
     [](V v) { return p(v) * dV(v); }, "p · ΔV"},
    {3, qGasWork, {qMass, qMolarMass, qDeltaT}, {}, cp,
     [](V v) { return ((m(v) / M(v)) * R) * dT(v); }, "((m / M) · R) · ΔT"},
    {4, qGasWork, {qDeltaU, qHeat}, {}, any,
     [](V v) { return Q(v) - dU(v); }, "Q − ΔU"},
    // G3: U
    {5, qInternalEnergy, {qMoleculeCount, qMeanKineticEnergy}, {}, monatomic,
     [](V v) { return N(v) * E(v); }, "N · E"},
    {6, qInternalEnergy, {qAmount, qTemperature}, {}, monatomic,
     [](V v) { return ((oneAndAHalf * nu(v)) * R) * T(v); }, "((1.5 · ν) · R) · T"},
    {7, qInternalEnergy, {qPressure, qVolume}, {}, monatomic,
     [](V v) { return (oneAndAHalf * p(v)) * Vol(v); }, "(1.5 · p) · V"},
    // G4: p
    {8, qPressure, {qInternalEnergy, qVolume}, {}, monatomic,
     [](V v) { return U(v) / (oneAndAHalf * Vol(v)); }, "U / (1.5 · V)"},
    {9, qPressure, {qConcentration, qTemperature}, {}, any,
     [](V v) { return (k * n(v)) * T(v); }, "(k · n) · T"},
    {10, qPressure, {qMass, qMolarMass, qTemperature, qVolume}, {}, any,
     [](V v) { return (((m(v) / M(v)) * R) * T(v)) / Vol(v); }, "(((m / M) · R) · T) / V"},
    {11, qPressure, {qDensity, qMeanSquareSpeed}, {}, any,
     [](V v) { return (third * rho(v)) * v2(v); }, "(⅓ · ρ) · v²"},
    {12, qPressure, {qParticleMass, qConcentration, qMeanSquareSpeed}, {}, any,
     [](V v) { return ((third * m0(v)) * n(v)) * v2(v); }, "((⅓ · m0) · n) · v²"},
    {13, qPressure, {qConcentration, qMeanKineticEnergy}, {}, any,
     [](V v) { return (twoThirds * n(v)) * E(v); }, "(⅔ · n) · E"},
    {14, qPressure, {qEnergyTemperature, qVolume, qMoleculeCount}, {}, any,
     [](V v) { return Theta(v) / (Vol(v) / N(v)); }, "Θ / (V / N)"},
    // G5: V
    {15, qVolume, {qInternalEnergy, qPressure}, {}, monatomic,
     [](V v) { return U(v) / (oneAndAHalf * p(v)); }, "U / (1.5 · p)"},
    {16, qVolume, {qMass, qDensity}, {}, any,
     [](V v) { return m(v) / rho(v); }, "m / ρ"},
    {17, qVolume, {qEnergyTemperature, qPressure, qMoleculeCount}, {}, any,
     [](V v) { return Theta(v) / (p(v) / N(v)); }, "Θ / (p / N)"},
    {18, qVolume, {qMass, qMolarMass, qTemperature, qPressure}, {}, any,
     [](V v) { return (((m(v) / M(v)) * R) * T(v)) / p(v); }, "(((m / M) · R) · T) / p"},
    // G6: n
    {19, qConcentration, {qPressure, qTemperature}, {}, any,
     [](V v) { return p(v) / (k * T(v)); }, "p / (k · T)"},
    {20, qConcentration, {qPressure, qParticleMass, qMeanSquareSpeed}, {}, any,
     [](V v) { return p(v) / ((third * m0(v)) * v2(v)); }, "p / ((⅓ · m0) · v²)"},
    {21, qConcentration, {qDensity, qParticleMass}, {}, any,
     [](V v) { return rho(v) / m0(v); }, "ρ / m0"},
    {22, qConcentration, {qPressure, qMeanKineticEnergy}, {}, any,
     [](V v) { return p(v) / (twoThirds * E(v)); }, "p / (⅔ · E)"},
    // G7: ν
    {23, qAmount, {qInternalEnergy, qTemperature}, {}, monatomic,
     [](V v) { return U(v) / (c12465 * T(v)); }, "U / (12.465 · T)"},
    {24, qAmount, {qMolarMass, qMass}, {}, any,
     [](V v) { return m(v) / M(v); }, "m / M"},
    {25, qAmount, {qPressure, qVolume, qTemperature}, {}, any,
     [](V v) { return (p(v) * Vol(v)) / (R * T(v)); }, "(p · V) / (R · T)"},
    // G8: M
    {26, qMolarMass, {qMass, qGasWork, qDeltaT}, {}, cpAssumed,
     [](V v) { return m(v) / (A(v) / (R * dT(v))); }, "m / (A / (R · ΔT))"},
    // Mr is grams per mole; M is kilograms per mole.
    {27, qMolarMass, {qRelativeMass}, {}, any,
     [](V v) { return Mr(v) / thousand; }, "Mr / 1000"},
    {28, qMolarMass, {qMass, qPressure, qVolume, qTemperature}, {}, any,
     [](V v) { return m(v) / ((p(v) * Vol(v)) / (R * T(v))); }, "m / ((p · V) / (R · T))"},
    {29, qMolarMass, {qMass, qAmount}, {}, any,
     [](V v) { return m(v) / nu(v); }, "m / ν"},
    {30, qMolarMass, {qParticleMass}, {}, any,
     [](V v) { return NA * m0(v); }, "NA · m0"},
    {31, qMolarMass, {qMass, qMoleculeCount}, {}, any,
     [](V v) { return (NA * m(v)) / N(v); }, "(NA · m) / N"},
    // G9: m0
    {32, qParticleMass, {qMolarMass}, {}, any,
     [](V v) { return M(v) / NA; }, "M / NA"},
    {33, qParticleMass, {qPressure, qConcentration, qMeanSquareSpeed}, {}, any,
     [](V v) { return p(v) / ((third * n(v)) * v2(v)); }, "p / ((⅓ · n) · v²)"},
    {34, qParticleMass, {qDensity, qConcentration}, {}, any,
     [](V v) { return rho(v) / n(v); }, "ρ / n"},
    {35, qParticleMass, {qMeanKineticEnergy, qMeanSquareSpeed}, {}, any,
     [](V v) { return E(v) / (v2(v) / two); }, "E / (v² / 2)"},
    // G10: v²
    {36, qMeanSquareSpeed, {qPressure, qParticleMass, qConcentration}, {}, any,
     [](V v) { return p(v) / ((third * m0(v)) * n(v)); }, "p / ((⅓ · m0) · n)"},
    {37, qMeanSquareSpeed, {qPressure, qDensity}, {}, any,
     [](V v) { return p(v) / (third * rho(v)); }, "p / (⅓ · ρ)"},
    {38, qMeanSquareSpeed, {qMeanKineticEnergy, qParticleMass}, {}, any,
     [](V v) { return E(v) / (m0(v) / two); }, "E / (m0 / 2)"},
    // G11: Θ
    {39, qEnergyTemperature, {qTemperature}, {}, any,
     [](V v) { return k * T(v); }, "k · T"},
    {40, qEnergyTemperature, {qMeanKineticEnergy}, {}, any,
     [](V v) { return twoThirds * E(v); }, "⅔ · E"},
    {41, qEnergyTemperature, {qPressure, qVolume, qMoleculeCount}, {}, any,
     [](V v) { return (p(v) * Vol(v)) / N(v); }, "(p · V) / N"},
    // G12: N
    {42, qMoleculeCount, {qInternalEnergy, qMeanKineticEnergy}, {}, monatomic,
     [](V v) { return U(v) / E(v); }, "U / E"},
    {43, qMoleculeCount, {qMass, qMolarMass}, {}, any,
     [](V v) { return (NA * m(v)) / M(v); }, "(NA · m) / M"},
    {44, qMoleculeCount, {qPressure, qVolume, qEnergyTemperature}, {}, any,
     [](V v) { return (p(v) * Vol(v)) / Theta(v); }, "(p · V) / Θ"},
    // G13: T
    {45, qTemperature, {qInternalEnergy, qAmount}, {}, monatomic,
     [](V v) { return U(v) / ((oneAndAHalf * nu(v)) * R); }, "U / ((1.5 · ν) · R)"},
    {46, qTemperature, {qMeanKineticEnergy}, {}, any,
     [](V v) { return (twoThirds * E(v)) / k; }, "(⅔ · E) / k"},
    {47, qTemperature, {qPressure, qConcentration}, {}, any,
     [](V v) { return p(v) / (k * n(v)); }, "p / (k · n)"},
    // V is read even when unknown: the result is then zero and T stays unknown.
    {48, qTemperature, {qPressure, qMass, qMolarMass}, {qVolume}, any,
     [](V v) { return (p(v) * Vol(v)) / ((m(v) / M(v)) * R); }, "(p · V) / ((m / M) · R)"},
    // G14: ρ
    {49, qDensity, {qMass, qVolume}, {}, any,
     [](V v) { return m(v) / Vol(v); }, "m / V"},
    {50, qDensity, {qParticleMass, qConcentration}, {}, any,
     [](V v) { return m0(v) * n(v); }, "m0 · n"},
    // G15: E
    {51, qMeanKineticEnergy, {qInternalEnergy, qMoleculeCount}, {}, monatomic,
     [](V v) { return U(v) / N(v); }, "U / N"},
    {52, qMeanKineticEnergy, {qParticleMass, qMeanSquareSpeed}, {}, any,
     [](V v) { return (m0(v) * v2(v)) / two; }, "(m0 · v²) / 2"},
    {53, qMeanKineticEnergy, {qPressure, qConcentration}, {}, any,
     [](V v) { return p(v) / (twoThirds * n(v)); }, "p / (⅔ · n)"},
    {54, qMeanKineticEnergy, {qEnergyTemperature}, {}, any,
     [](V v) { return Theta(v) / twoThirds; }, "Θ / ⅔"},
    {55, qMeanKineticEnergy, {qTemperature}, {}, any,
     [](V v) { return (oneAndAHalf * k) * T(v); }, "(1.5 · k) · T"},
    // G16: m
    {56, qMass, {qMolarMass, qGasWork, qDeltaT}, {}, cpAssumed,
     [](V v) { return (A(v) / (R * dT(v))) * M(v); }, "(A / (R · ΔT)) · M"},
    {57, qMass, {qAmount, qMolarMass}, {}, any,
     [](V v) { return nu(v) * M(v); }, "ν · M"},
    {58, qMass, {qMoleculeCount, qMolarMass}, {}, any,
     [](V v) { return N(v) / (NA / M(v)); }, "N / (NA / M)"},
    {59, qMass, {qPressure, qVolume, qTemperature, qMolarMass}, {}, any,
     [](V v) { return ((p(v) * Vol(v)) / (R * T(v))) * M(v); }, "((p · V) / (R · T)) · M"},
    {60, qMass, {qDensity, qVolume}, {}, any,
     [](V v) { return rho(v) * Vol(v); }, "ρ · V"},
});
// clang-format on

// The school formulas: the equation of state with ν, U and ΔU for any kind
// of gas (i = 3, 5 or 6), the first law and its special cases, two states of
// one portion of gas and the gas laws. A formula of two states writes the
// first with p₁, V₁ and T₁, which are p, V and T. The order is the one the
// solver breaks ties of equally short chains by.
// clang-format off
constexpr auto SchoolRuleTable = std::to_array<TRule>({
    // The equation of state with ν
    {101, qVolume, {qAmount, qTemperature, qPressure}, {}, any,
     [](V v) { return ((nu(v) * R) * T(v)) / p(v); }, "((ν · R) · T) / p"},
    {102, qPressure, {qAmount, qTemperature, qVolume}, {}, any,
     [](V v) { return ((nu(v) * R) * T(v)) / Vol(v); }, "((ν · R) · T) / V"},
    {103, qTemperature, {qPressure, qVolume, qAmount}, {}, any,
     [](V v) { return (p(v) * Vol(v)) / (nu(v) * R); }, "(p · V) / (ν · R)"},
    // ρ from p = (⅓ · ρ) · v² (R11)
    {104, qDensity, {qPressure, qMeanSquareSpeed}, {}, any,
     [](V v) { return p(v) / (third * v2(v)); }, "p / (⅓ · v²)"},
    // U with i
    {105, qInternalEnergy, {qDegreesOfFreedom, qAmount, qTemperature}, {}, any,
     [](V v) { return (((i(v) / two) * nu(v)) * R) * T(v); }, "(((i / 2) · ν) · R) · T"},
    {106, qInternalEnergy, {qDegreesOfFreedom, qPressure, qVolume}, {}, any,
     [](V v) { return ((i(v) / two) * p(v)) * Vol(v); }, "((i / 2) · p) · V"},
    {107, qTemperature, {qInternalEnergy, qDegreesOfFreedom, qAmount}, {}, any,
     [](V v) { return U(v) / (((i(v) / two) * nu(v)) * R); }, "U / (((i / 2) · ν) · R)"},
    {108, qAmount, {qInternalEnergy, qDegreesOfFreedom, qTemperature}, {}, any,
     [](V v) { return U(v) / (((i(v) / two) * R) * T(v)); }, "U / (((i / 2) · R) · T)"},
    {109, qPressure, {qInternalEnergy, qDegreesOfFreedom, qVolume}, {}, any,
     [](V v) { return U(v) / ((i(v) / two) * Vol(v)); }, "U / ((i / 2) · V)"},
    {110, qVolume, {qInternalEnergy, qDegreesOfFreedom, qPressure}, {}, any,
     [](V v) { return U(v) / ((i(v) / two) * p(v)); }, "U / ((i / 2) · p)"},
    // ΔU with i
    {111, qDeltaU, {qDegreesOfFreedom, qAmount, qDeltaT}, {}, any,
     [](V v) { return (((i(v) / two) * nu(v)) * R) * dT(v); }, "(((i / 2) · ν) · R) · ΔT"},
    {112, qDeltaU, {qDegreesOfFreedom, qMass, qMolarMass, qDeltaT}, {}, any,
     [](V v) { return (((i(v) / two) * (m(v) / M(v))) * R) * dT(v); }, "(((i / 2) · (m / M)) · R) · ΔT"},
    {113, qDeltaU, {qDegreesOfFreedom, qPressure, qDeltaV}, {}, cp,
     [](V v) { return ((i(v) / two) * p(v)) * dV(v); }, "((i / 2) · p) · ΔV"},
    {114, qDeltaT, {qDeltaU, qDegreesOfFreedom, qAmount}, {}, any,
     [](V v) { return dU(v) / (((i(v) / two) * nu(v)) * R); }, "ΔU / (((i / 2) · ν) · R)"},
    {115, qDeltaT, {qDeltaU, qDegreesOfFreedom, qMass, qMolarMass}, {}, any,
     [](V v) { return dU(v) / (((i(v) / two) * (m(v) / M(v))) * R); }, "ΔU / (((i / 2) · (m / M)) · R)"},
    {116, qAmount, {qDeltaU, qDegreesOfFreedom, qDeltaT}, {}, any,
     [](V v) { return dU(v) / (((i(v) / two) * R) * dT(v)); }, "ΔU / (((i / 2) · R) · ΔT)"},
    // Work at p = const
    {117, qGasWork, {qAmount, qDeltaT}, {}, cp,
     [](V v) { return (nu(v) * R) * dT(v); }, "(ν · R) · ΔT"},
    {118, qDeltaT, {qGasWork, qAmount}, {}, cp,
     [](V v) { return A(v) / (nu(v) * R); }, "A / (ν · R)"},
    {119, qAmount, {qGasWork, qDeltaT}, {}, cp,
     [](V v) { return A(v) / (R * dT(v)); }, "A / (R · ΔT)"},
    {120, qDeltaV, {qGasWork, qPressure}, {}, cp,
     [](V v) { return A(v) / p(v); }, "A / p"},
    {121, qPressure, {qGasWork, qDeltaV}, {}, cp,
     [](V v) { return A(v) / dV(v); }, "A / ΔV"},
    {122, qDeltaV, {qVolume, qDeltaT, qTemperature}, {}, cp,
     [](V v) { return (Vol(v) * dT(v)) / T(v); }, "(V₁ · ΔT) / T₁"},
    {123, qDeltaT, {qTemperature, qDeltaV, qVolume}, {}, cp,
     [](V v) { return (T(v) * dV(v)) / Vol(v); }, "(T₁ · ΔV) / V₁"},
    // Q = ((i / 2) + 1) · νRΔT at p = const, of which A is νRΔT
    {124, qGasWork, {qHeat, qDegreesOfFreedom}, {}, cp,
     [](V v) { return Q(v) / ((i(v) / two) + one); }, "Q / ((i / 2) + 1)"},
    {125, qHeat, {qDegreesOfFreedom, qGasWork}, {}, cp,
     [](V v) { return ((i(v) / two) + one) * A(v); }, "((i / 2) + 1) · A"},
    // The first law, Q = ΔU + A (A = Q − ΔU is R4)
    {126, qDeltaU, {qHeat, qGasWork}, {}, any,
     [](V v) { return Q(v) - A(v); }, "Q − A"},
    {127, qHeat, {qDeltaU, qGasWork}, {}, any,
     [](V v) { return dU(v) + A(v); }, "ΔU + A"},
    // Its special cases
    {128, qGasWork, {}, {}, cV,
     [](V) { return zero; }, "0"},
    {129, qHeat, {qDeltaU}, {}, cV,
     [](V v) { return dU(v); }, "ΔU"},
    {130, qDeltaU, {qHeat}, {}, cV,
     [](V v) { return Q(v); }, "Q"},
    {131, qDeltaU, {}, {}, cT,
     [](V) { return zero; }, "0"},
    {132, qHeat, {qGasWork}, {}, cT,
     [](V v) { return A(v); }, "A"},
    {133, qGasWork, {qHeat}, {}, cT,
     [](V v) { return Q(v); }, "Q"},
    {134, qDeltaU, {qGasWork}, {}, q0,
     [](V v) { return -A(v); }, "−A"},
    {135, qGasWork, {qDeltaU}, {}, q0,
     [](V v) { return -dU(v); }, "−ΔU"},
    // Two states: the changes
    {136, qDeltaT, {qTemperature2, qTemperature}, {}, any,
     [](V v) { return T2(v) - T(v); }, "T₂ − T₁"},
    {137, qTemperature2, {qTemperature, qDeltaT}, {}, any,
     [](V v) { return T(v) + dT(v); }, "T₁ + ΔT"},
    {138, qTemperature, {qTemperature2, qDeltaT}, {}, any,
     [](V v) { return T2(v) - dT(v); }, "T₂ − ΔT"},
    {139, qDeltaV, {qVolume2, qVolume}, {}, any,
     [](V v) { return Vol2(v) - Vol(v); }, "V₂ − V₁"},
    {140, qVolume2, {qVolume, qDeltaV}, {}, any,
     [](V v) { return Vol(v) + dV(v); }, "V₁ + ΔV"},
    {141, qVolume, {qVolume2, qDeltaV}, {}, any,
     [](V v) { return Vol2(v) - dV(v); }, "V₂ − ΔV"},
    {142, qDeltaP, {qPressure2, qPressure}, {}, any,
     [](V v) { return p2(v) - p(v); }, "p₂ − p₁"},
    {143, qPressure2, {qPressure, qDeltaP}, {}, any,
     [](V v) { return p(v) + dp(v); }, "p₁ + Δp"},
    {144, qPressure, {qPressure2, qDeltaP}, {}, any,
     [](V v) { return p2(v) - dp(v); }, "p₂ − Δp"},
    // The ratios: "во сколько раз"
    {145, qPressureRatio, {qPressure2, qPressure}, {}, any,
     [](V v) { return p2(v) / p(v); }, "p₂ / p₁"},
    {146, qVolumeRatio, {qVolume2, qVolume}, {}, any,
     [](V v) { return Vol2(v) / Vol(v); }, "V₂ / V₁"},
    {147, qTemperatureRatio, {qTemperature2, qTemperature}, {}, any,
     [](V v) { return T2(v) / T(v); }, "T₂ / T₁"},
    {148, qInversePressureRatio, {qPressure, qPressure2}, {}, any,
     [](V v) { return p(v) / p2(v); }, "p₁ / p₂"},
    {149, qInverseVolumeRatio, {qVolume, qVolume2}, {}, any,
     [](V v) { return Vol(v) / Vol2(v); }, "V₁ / V₂"},
    {150, qInverseTemperatureRatio, {qTemperature, qTemperature2}, {}, any,
     [](V v) { return T(v) / T2(v); }, "T₁ / T₂"},
    {151, qPressureRatio, {qInversePressureRatio}, {}, any,
     [](V v) { return one / p12(v); }, "1 / (p₁/p₂)"},
    {152, qVolumeRatio, {qInverseVolumeRatio}, {}, any,
     [](V v) { return one / V12(v); }, "1 / (V₁/V₂)"},
    {153, qTemperatureRatio, {qInverseTemperatureRatio}, {}, any,
     [](V v) { return one / T12(v); }, "1 / (T₁/T₂)"},
    {154, qInversePressureRatio, {qPressureRatio}, {}, any,
     [](V v) { return one / p21(v); }, "1 / (p₂/p₁)"},
    {155, qInverseVolumeRatio, {qVolumeRatio}, {}, any,
     [](V v) { return one / V21(v); }, "1 / (V₂/V₁)"},
    {156, qInverseTemperatureRatio, {qTemperatureRatio}, {}, any,
     [](V v) { return one / T21(v); }, "1 / (T₂/T₁)"},
    {157, qPressure2, {qPressure, qPressureRatio}, {}, any,
     [](V v) { return p(v) * p21(v); }, "p₁ · (p₂/p₁)"},
    {158, qVolume2, {qVolume, qVolumeRatio}, {}, any,
     [](V v) { return Vol(v) * V21(v); }, "V₁ · (V₂/V₁)"},
    {159, qTemperature2, {qTemperature, qTemperatureRatio}, {}, any,
     [](V v) { return T(v) * T21(v); }, "T₁ · (T₂/T₁)"},
    {160, qPressure, {qPressure2, qPressureRatio}, {}, any,
     [](V v) { return p2(v) / p21(v); }, "p₂ / (p₂/p₁)"},
    {161, qVolume, {qVolume2, qVolumeRatio}, {}, any,
     [](V v) { return Vol2(v) / V21(v); }, "V₂ / (V₂/V₁)"},
    {162, qTemperature, {qTemperature2, qTemperatureRatio}, {}, any,
     [](V v) { return T2(v) / T21(v); }, "T₂ / (T₂/T₁)"},
    // The first state from a change and a ratio: Δp = p₁ · ((p₂/p₁) − 1)
    {163, qPressure, {qDeltaP, qPressureRatio}, {}, any,
     [](V v) { return dp(v) / (p21(v) - one); }, "Δp / ((p₂/p₁) − 1)"},
    {164, qVolume, {qDeltaV, qVolumeRatio}, {}, any,
     [](V v) { return dV(v) / (V21(v) - one); }, "ΔV / ((V₂/V₁) − 1)"},
    {165, qTemperature, {qDeltaT, qTemperatureRatio}, {}, any,
     [](V v) { return dT(v) / (T21(v) - one); }, "ΔT / ((T₂/T₁) − 1)"},
    // Boyle's law, T = const: p₁V₁ = p₂V₂
    {166, qPressure2, {qPressure, qVolume, qVolume2}, {}, cT,
     [](V v) { return (p(v) * Vol(v)) / Vol2(v); }, "(p₁ · V₁) / V₂"},
    {167, qVolume2, {qPressure, qVolume, qPressure2}, {}, cT,
     [](V v) { return (p(v) * Vol(v)) / p2(v); }, "(p₁ · V₁) / p₂"},
    {168, qPressure, {qPressure2, qVolume2, qVolume}, {}, cT,
     [](V v) { return (p2(v) * Vol2(v)) / Vol(v); }, "(p₂ · V₂) / V₁"},
    {169, qVolume, {qPressure2, qVolume2, qPressure}, {}, cT,
     [](V v) { return (p2(v) * Vol2(v)) / p(v); }, "(p₂ · V₂) / p₁"},
    {170, qPressureRatio, {qInverseVolumeRatio}, {}, cT,
     [](V v) { return V12(v); }, "V₁/V₂"},
    {171, qVolumeRatio, {qInversePressureRatio}, {}, cT,
     [](V v) { return p12(v); }, "p₁/p₂"},
    {172, qInversePressureRatio, {qVolumeRatio}, {}, cT,
     [](V v) { return V21(v); }, "V₂/V₁"},
    {173, qInverseVolumeRatio, {qPressureRatio}, {}, cT,
     [](V v) { return p21(v); }, "p₂/p₁"},
    // Charles's law, p = const: V₁ / T₁ = V₂ / T₂
    {174, qVolume2, {qVolume, qTemperature2, qTemperature}, {}, cp,
     [](V v) { return (Vol(v) * T2(v)) / T(v); }, "(V₁ · T₂) / T₁"},
    {175, qTemperature2, {qTemperature, qVolume2, qVolume}, {}, cp,
     [](V v) { return (T(v) * Vol2(v)) / Vol(v); }, "(T₁ · V₂) / V₁"},
    {176, qVolume, {qVolume2, qTemperature, qTemperature2}, {}, cp,
     [](V v) { return (Vol2(v) * T(v)) / T2(v); }, "(V₂ · T₁) / T₂"},
    {177, qTemperature, {qTemperature2, qVolume, qVolume2}, {}, cp,
     [](V v) { return (T2(v) * Vol(v)) / Vol2(v); }, "(T₂ · V₁) / V₂"},
    {178, qVolumeRatio, {qTemperatureRatio}, {}, cp,
     [](V v) { return T21(v); }, "T₂/T₁"},
    {179, qTemperatureRatio, {qVolumeRatio}, {}, cp,
     [](V v) { return V21(v); }, "V₂/V₁"},
    {180, qInverseVolumeRatio, {qInverseTemperatureRatio}, {}, cp,
     [](V v) { return T12(v); }, "T₁/T₂"},
    {181, qInverseTemperatureRatio, {qInverseVolumeRatio}, {}, cp,
     [](V v) { return V12(v); }, "V₁/V₂"},
    // Gay-Lussac's law, V = const: p₁ / T₁ = p₂ / T₂
    {182, qPressure2, {qPressure, qTemperature2, qTemperature}, {}, cV,
     [](V v) { return (p(v) * T2(v)) / T(v); }, "(p₁ · T₂) / T₁"},
    {183, qTemperature2, {qTemperature, qPressure2, qPressure}, {}, cV,
     [](V v) { return (T(v) * p2(v)) / p(v); }, "(T₁ · p₂) / p₁"},
    {184, qPressure, {qPressure2, qTemperature, qTemperature2}, {}, cV,
     [](V v) { return (p2(v) * T(v)) / T2(v); }, "(p₂ · T₁) / T₂"},
    {185, qTemperature, {qTemperature2, qPressure, qPressure2}, {}, cV,
     [](V v) { return (T2(v) * p(v)) / p2(v); }, "(T₂ · p₁) / p₂"},
    {186, qPressureRatio, {qTemperatureRatio}, {}, cV,
     [](V v) { return T21(v); }, "T₂/T₁"},
    {187, qTemperatureRatio, {qPressureRatio}, {}, cV,
     [](V v) { return p21(v); }, "p₂/p₁"},
    {188, qInversePressureRatio, {qInverseTemperatureRatio}, {}, cV,
     [](V v) { return T12(v); }, "T₁/T₂"},
    {189, qInverseTemperatureRatio, {qInversePressureRatio}, {}, cV,
     [](V v) { return p12(v); }, "p₁/p₂"},
    // The combined law: p₁V₁ / T₁ = p₂V₂ / T₂
    {190, qPressure2, {qPressure, qVolume, qTemperature2, qTemperature, qVolume2}, {}, any,
     [](V v) { return ((p(v) * Vol(v)) * T2(v)) / (T(v) * Vol2(v)); }, "((p₁ · V₁) · T₂) / (T₁ · V₂)"},
    {191, qVolume2, {qPressure, qVolume, qTemperature2, qTemperature, qPressure2}, {}, any,
     [](V v) { return ((p(v) * Vol(v)) * T2(v)) / (T(v) * p2(v)); }, "((p₁ · V₁) · T₂) / (T₁ · p₂)"},
    {192, qTemperature2, {qPressure2, qVolume2, qTemperature, qPressure, qVolume}, {}, any,
     [](V v) { return ((p2(v) * Vol2(v)) * T(v)) / (p(v) * Vol(v)); }, "((p₂ · V₂) · T₁) / (p₁ · V₁)"},
    {193, qPressure, {qPressure2, qVolume2, qTemperature, qTemperature2, qVolume}, {}, any,
     [](V v) { return ((p2(v) * Vol2(v)) * T(v)) / (T2(v) * Vol(v)); }, "((p₂ · V₂) · T₁) / (T₂ · V₁)"},
    {194, qVolume, {qPressure2, qVolume2, qTemperature, qTemperature2, qPressure}, {}, any,
     [](V v) { return ((p2(v) * Vol2(v)) * T(v)) / (T2(v) * p(v)); }, "((p₂ · V₂) · T₁) / (T₂ · p₁)"},
    {195, qTemperature, {qPressure, qVolume, qTemperature2, qPressure2, qVolume2}, {}, any,
     [](V v) { return ((p(v) * Vol(v)) * T2(v)) / (p2(v) * Vol2(v)); }, "((p₁ · V₁) · T₂) / (p₂ · V₂)"},
    {196, qVolumeRatio, {qTemperatureRatio, qPressureRatio}, {}, any,
     [](V v) { return T21(v) / p21(v); }, "(T₂/T₁) / (p₂/p₁)"},
    {197, qPressureRatio, {qTemperatureRatio, qVolumeRatio}, {}, any,
     [](V v) { return T21(v) / V21(v); }, "(T₂/T₁) / (V₂/V₁)"},
    {198, qTemperatureRatio, {qPressureRatio, qVolumeRatio}, {}, any,
     [](V v) { return p21(v) * V21(v); }, "(p₂/p₁) · (V₂/V₁)"},
});
// clang-format on

}  // namespace

constexpr std::span<const TRule> Rules = RuleTable;
constexpr std::span<const TRule> SchoolRules = SchoolRuleTable;

// Every formula performs exactly the operations written, and so does this
// one: the command of the heat runs it after its sweeps.
constexpr TRule HeatBalance{0, qHeat, {qDeltaU, qGasWork}, {}, any, [](V v) { return dU(v) + A(v); }, "ΔU + A"};

namespace {

// A group is the run of rules with its target, in the standard order.
constexpr std::array<TRuleGroup, GroupCount> GroupsOf(std::span<const TRule> rules)
{
    std::array<TRuleGroup, GroupCount> groups{};
    std::size_t first = 0;
    for (std::size_t g = 0; g < GroupCount; ++g) {
        std::size_t last = first;
        while (last < rules.size() && rules[last].target == GroupTargets[g]) {
            ++last;
        }
        groups[g] = {static_cast<int>(g + 1), GroupTargets[g], rules.subspan(first, last - first)};
        first = last;
    }
    return groups;
}

constexpr bool WellFormed(std::span<const TRule> rules, const std::array<TRuleGroup, GroupCount>& groups)
{
    std::size_t grouped = 0;
    for (const TRuleGroup& group : groups) {
        grouped += group.rules.size();
        if (group.rules.empty()) {
            return false;
        }
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].id < 1) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (rules[j].id == rules[i].id) {
                return false;
            }
        }
        for (const TQuantity source : rules[i].sources) {
            if (source == rules[i].target) {
                return false;
            }
        }
    }
    return grouped == rules.size();
}

constexpr bool Reads(const TRule& rule, TQuantity q)
{
    for (const TQuantityList* list : {&rule.sources, &rule.alsoReads}) {
        for (const TQuantity operand : *list) {
            if (operand == q) {
                return true;
            }
        }
    }
    return rule.target == q;
}

// The window's rules know only the window's quantities and, of the
// conditions, its one tick; what the window does not check it cannot ask
// for.
constexpr bool WindowsOwn(std::span<const TRule> rules)
{
    for (const TRule& rule : rules) {
        if (rule.scope.condition != TCondition::None && rule.scope.condition != TCondition::ConstantPressure) {
            return false;
        }
        for (std::size_t q = FirstSchoolQuantity; q < QuantityCount; ++q) {
            if (Reads(rule, static_cast<TQuantity>(q))) {
                return false;
            }
        }
    }
    return true;
}

// The school formulas: ids from 101, each its own; each the physics of any
// gas, which the i of U = (i / 2) · νRT makes them, and fired only where it
// holds.
constexpr bool SchoolWellFormed(std::span<const TRule> rules)
{
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const TScope& scope = rules[i].scope;
        if (rules[i].id < FirstSchoolRuleId || scope.monatomicOnly || scope.alsoAssumes != TCondition::None ||
            rules[i].alsoReads.size() != 0) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (rules[j].id == rules[i].id) {
                return false;
            }
        }
        for (const TQuantity source : rules[i].sources) {
            if (source == rules[i].target) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

constexpr std::array<TRuleGroup, GroupCount> RuleBase = GroupsOf(Rules);
static_assert(WellFormed(Rules, RuleBase), "each rule its own id, each group one run of its target");
static_assert(WindowsOwn(Rules), "the window's rules: its quantities, no condition but p=coust");
static_assert(WindowsOwn(std::span<const TRule>(&HeatBalance, 1)), "the heat command's last step is the window's");
static_assert(Rules.back().id < FirstSchoolRuleId && SchoolWellFormed(SchoolRules),
              "the school formulas: ids from R101, each its own, no window's quirk");

const TRule& RuleById(int id)
{
    for (const std::span<const TRule> table : {Rules, SchoolRules}) {
        for (const TRule& rule : table) {
            if (rule.id == id) {
                return rule;
            }
        }
    }
    throw std::out_of_range("no rule R" + std::to_string(id));
}

const TRuleGroup& GroupById(int id)
{
    if (id < 1 || static_cast<std::size_t>(id) > RuleBase.size()) {
        throw std::out_of_range("no group G" + std::to_string(id));
    }
    return RuleBase[static_cast<std::size_t>(id - 1)];
}

bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure)
{
    TNoObserver none;
    return ApplyRule(rule, values, constantPressure, none);
}

void ApplyGroup(const TRuleGroup& group, TQuantityValues& values, bool constantPressure)
{
    TNoObserver none;
    ApplyGroup(group, values, constantPressure, none);
}
