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

constexpr X R = GasConstant;
constexpr X k = BoltzmannConstant;
constexpr X NA = AvogadroNumber;
constexpr X third = OneThird;
constexpr X twoThirds = TwoThirds;
constexpr X oneAndAHalf = OneAndAHalf;
constexpr X two = Two;
constexpr X c12465 = EnergyPerMoleKelvin;
constexpr X thousand = GramsPerKilogram;

constexpr bool cp = true;  // the rule needs "p=coust" ticked

}  // namespace

// Every formula performs exactly the operations written, in that order and
// grouping; the parentheses are binding, not decoration.
// clang-format off
const std::array<TRule, RuleCount> Rules{{
    // G1: ΔT
    {1, qDeltaT, 3, {qGasWork, qMass, qMolarMass}, false,
     [](V v) { return A(v) / ((m(v) / M(v)) * R); }, "A / ((m / M) · R)"},
    // G2: A. The work done by the gas: Q = ΔU + A gives A = Q − ΔU, the same
    // sign as p·ΔV.
    {2, qGasWork, 2, {qPressure, qDeltaV}, cp,
     [](V v) { return p(v) * dV(v); }, "p · ΔV"},
    {3, qGasWork, 3, {qMass, qMolarMass, qDeltaT}, cp,
     [](V v) { return ((m(v) / M(v)) * R) * dT(v); }, "((m / M) · R) · ΔT"},
    {4, qGasWork, 2, {qDeltaU, qHeat}, false,
     [](V v) { return Q(v) - dU(v); }, "Q − ΔU"},
    // G3: U
    {5, qInternalEnergy, 2, {qMoleculeCount, qMeanKineticEnergy}, false,
     [](V v) { return N(v) * E(v); }, "N · E"},
    {6, qInternalEnergy, 2, {qAmount, qTemperature}, false,
     [](V v) { return ((oneAndAHalf * nu(v)) * R) * T(v); }, "((1.5 · ν) · R) · T"},
    {7, qInternalEnergy, 2, {qPressure, qVolume}, false,
     [](V v) { return (oneAndAHalf * p(v)) * Vol(v); }, "(1.5 · p) · V"},
    // G4: p
    {8, qPressure, 2, {qInternalEnergy, qVolume}, false,
     [](V v) { return U(v) / (oneAndAHalf * Vol(v)); }, "U / (1.5 · V)"},
    {9, qPressure, 2, {qConcentration, qTemperature}, false,
     [](V v) { return (k * n(v)) * T(v); }, "(k · n) · T"},
    {10, qPressure, 4, {qMass, qMolarMass, qTemperature, qVolume}, false,
     [](V v) { return (((m(v) / M(v)) * R) * T(v)) / Vol(v); }, "(((m / M) · R) · T) / V"},
    {11, qPressure, 2, {qDensity, qMeanSquareSpeed}, false,
     [](V v) { return (third * rho(v)) * v2(v); }, "(⅓ · ρ) · v²"},
    {12, qPressure, 3, {qParticleMass, qConcentration, qMeanSquareSpeed}, false,
     [](V v) { return ((third * m0(v)) * n(v)) * v2(v); }, "((⅓ · m0) · n) · v²"},
    {13, qPressure, 2, {qConcentration, qMeanKineticEnergy}, false,
     [](V v) { return (twoThirds * n(v)) * E(v); }, "(⅔ · n) · E"},
    {14, qPressure, 3, {qEnergyTemperature, qVolume, qMoleculeCount}, false,
     [](V v) { return Theta(v) / (Vol(v) / N(v)); }, "Θ / (V / N)"},
    // G5: V
    {15, qVolume, 2, {qInternalEnergy, qPressure}, false,
     [](V v) { return U(v) / (oneAndAHalf * p(v)); }, "U / (1.5 · p)"},
    {16, qVolume, 2, {qMass, qDensity}, false,
     [](V v) { return m(v) / rho(v); }, "m / ρ"},
    {17, qVolume, 3, {qEnergyTemperature, qPressure, qMoleculeCount}, false,
     [](V v) { return Theta(v) / (p(v) / N(v)); }, "Θ / (p / N)"},
    {18, qVolume, 4, {qMass, qMolarMass, qTemperature, qPressure}, false,
     [](V v) { return (((m(v) / M(v)) * R) * T(v)) / p(v); }, "(((m / M) · R) · T) / p"},
    // G6: n
    {19, qConcentration, 2, {qPressure, qTemperature}, false,
     [](V v) { return p(v) / (k * T(v)); }, "p / (k · T)"},
    {20, qConcentration, 3, {qPressure, qParticleMass, qMeanSquareSpeed}, false,
     [](V v) { return p(v) / ((third * m0(v)) * v2(v)); }, "p / ((⅓ · m0) · v²)"},
    {21, qConcentration, 2, {qDensity, qParticleMass}, false,
     [](V v) { return rho(v) / m0(v); }, "ρ / m0"},
    {22, qConcentration, 2, {qPressure, qMeanKineticEnergy}, false,
     [](V v) { return p(v) / (twoThirds * E(v)); }, "p / (⅔ · E)"},
    // G7: ν
    {23, qAmount, 2, {qInternalEnergy, qTemperature}, false,
     [](V v) { return U(v) / (c12465 * T(v)); }, "U / (12.465 · T)"},
    {24, qAmount, 2, {qMolarMass, qMass}, false,
     [](V v) { return m(v) / M(v); }, "m / M"},
    {25, qAmount, 3, {qPressure, qVolume, qTemperature}, false,
     [](V v) { return (p(v) * Vol(v)) / (R * T(v)); }, "(p · V) / (R · T)"},
    // G8: M
    {26, qMolarMass, 3, {qMass, qGasWork, qDeltaT}, false,
     [](V v) { return m(v) / (A(v) / (R * dT(v))); }, "m / (A / (R · ΔT))"},
    // Mr is grams per mole; M is kilograms per mole.
    {27, qMolarMass, 1, {qRelativeMass}, false,
     [](V v) { return Mr(v) / thousand; }, "Mr / 1000"},
    {28, qMolarMass, 4, {qMass, qPressure, qVolume, qTemperature}, false,
     [](V v) { return m(v) / ((p(v) * Vol(v)) / (R * T(v))); }, "m / ((p · V) / (R · T))"},
    {29, qMolarMass, 2, {qMass, qAmount}, false,
     [](V v) { return m(v) / nu(v); }, "m / ν"},
    {30, qMolarMass, 1, {qParticleMass}, false,
     [](V v) { return NA * m0(v); }, "NA · m0"},
    {31, qMolarMass, 2, {qMass, qMoleculeCount}, false,
     [](V v) { return (NA * m(v)) / N(v); }, "(NA · m) / N"},
    // G9: m0
    {32, qParticleMass, 1, {qMolarMass}, false,
     [](V v) { return M(v) / NA; }, "M / NA"},
    {33, qParticleMass, 3, {qPressure, qConcentration, qMeanSquareSpeed}, false,
     [](V v) { return p(v) / ((third * n(v)) * v2(v)); }, "p / ((⅓ · n) · v²)"},
    {34, qParticleMass, 2, {qDensity, qConcentration}, false,
     [](V v) { return rho(v) / n(v); }, "ρ / n"},
    {35, qParticleMass, 2, {qMeanKineticEnergy, qMeanSquareSpeed}, false,
     [](V v) { return E(v) / (v2(v) / two); }, "E / (v² / 2)"},
    // G10: v²
    {36, qMeanSquareSpeed, 3, {qPressure, qParticleMass, qConcentration}, false,
     [](V v) { return p(v) / ((third * m0(v)) * n(v)); }, "p / ((⅓ · m0) · n)"},
    {37, qMeanSquareSpeed, 2, {qPressure, qDensity}, false,
     [](V v) { return p(v) / (third * rho(v)); }, "p / (⅓ · ρ)"},
    {38, qMeanSquareSpeed, 2, {qMeanKineticEnergy, qParticleMass}, false,
     [](V v) { return E(v) / (m0(v) / two); }, "E / (m0 / 2)"},
    // G11: Θ
    {39, qEnergyTemperature, 1, {qTemperature}, false,
     [](V v) { return k * T(v); }, "k · T"},
    {40, qEnergyTemperature, 1, {qMeanKineticEnergy}, false,
     [](V v) { return twoThirds * E(v); }, "⅔ · E"},
    {41, qEnergyTemperature, 3, {qPressure, qVolume, qMoleculeCount}, false,
     [](V v) { return (p(v) * Vol(v)) / N(v); }, "(p · V) / N"},
    // G12: N
    {42, qMoleculeCount, 2, {qInternalEnergy, qMeanKineticEnergy}, false,
     [](V v) { return U(v) / E(v); }, "U / E"},
    {43, qMoleculeCount, 2, {qMass, qMolarMass}, false,
     [](V v) { return (NA * m(v)) / M(v); }, "(NA · m) / M"},
    {44, qMoleculeCount, 3, {qPressure, qVolume, qEnergyTemperature}, false,
     [](V v) { return (p(v) * Vol(v)) / Theta(v); }, "(p · V) / Θ"},
    // G13: T
    {45, qTemperature, 2, {qInternalEnergy, qAmount}, false,
     [](V v) { return U(v) / ((oneAndAHalf * nu(v)) * R); }, "U / ((1.5 · ν) · R)"},
    {46, qTemperature, 1, {qMeanKineticEnergy}, false,
     [](V v) { return (twoThirds * E(v)) / k; }, "(⅔ · E) / k"},
    {47, qTemperature, 2, {qPressure, qConcentration}, false,
     [](V v) { return p(v) / (k * n(v)); }, "p / (k · n)"},
    // V is read even when unknown: the result is then zero and T stays unknown.
    {48, qTemperature, 3, {qPressure, qMass, qMolarMass}, false,
     [](V v) { return (p(v) * Vol(v)) / ((m(v) / M(v)) * R); }, "(p · V) / ((m / M) · R)"},
    // G14: ρ
    {49, qDensity, 2, {qMass, qVolume}, false,
     [](V v) { return m(v) / Vol(v); }, "m / V"},
    {50, qDensity, 2, {qParticleMass, qConcentration}, false,
     [](V v) { return m0(v) * n(v); }, "m0 · n"},
    // G15: E
    {51, qMeanKineticEnergy, 2, {qInternalEnergy, qMoleculeCount}, false,
     [](V v) { return U(v) / N(v); }, "U / N"},
    {52, qMeanKineticEnergy, 2, {qParticleMass, qMeanSquareSpeed}, false,
     [](V v) { return (m0(v) * v2(v)) / two; }, "(m0 · v²) / 2"},
    {53, qMeanKineticEnergy, 2, {qPressure, qConcentration}, false,
     [](V v) { return p(v) / (twoThirds * n(v)); }, "p / (⅔ · n)"},
    {54, qMeanKineticEnergy, 1, {qEnergyTemperature}, false,
     [](V v) { return Theta(v) / twoThirds; }, "Θ / ⅔"},
    {55, qMeanKineticEnergy, 1, {qTemperature}, false,
     [](V v) { return (oneAndAHalf * k) * T(v); }, "(1.5 · k) · T"},
    // G16: m
    {56, qMass, 3, {qMolarMass, qGasWork, qDeltaT}, false,
     [](V v) { return (A(v) / (R * dT(v))) * M(v); }, "(A / (R · ΔT)) · M"},
    {57, qMass, 2, {qAmount, qMolarMass}, false,
     [](V v) { return nu(v) * M(v); }, "ν · M"},
    {58, qMass, 2, {qMoleculeCount, qMolarMass}, false,
     [](V v) { return N(v) / (NA / M(v)); }, "N / (NA / M)"},
    {59, qMass, 4, {qPressure, qVolume, qTemperature, qMolarMass}, false,
     [](V v) { return ((p(v) * Vol(v)) / (R * T(v))) * M(v); }, "((p · V) / (R · T)) · M"},
    {60, qMass, 2, {qDensity, qVolume}, false,
     [](V v) { return rho(v) * Vol(v); }, "ρ · V"},
}};
// clang-format on

namespace {
constexpr std::span<const TRule> RulesFromTo(int first, int last)
{
    return std::span<const TRule>(Rules).subspan(static_cast<std::size_t>(first - 1),
                                                 static_cast<std::size_t>(last - first + 1));
}
}  // namespace

// clang-format off
const std::array<TRuleGroup, GroupCount> RuleBase{{
    {1, qDeltaT, RulesFromTo(1, 1)},
    {2, qGasWork, RulesFromTo(2, 4)},
    {3, qInternalEnergy, RulesFromTo(5, 7)},
    {4, qPressure, RulesFromTo(8, 14)},
    {5, qVolume, RulesFromTo(15, 18)},
    {6, qConcentration, RulesFromTo(19, 22)},
    {7, qAmount, RulesFromTo(23, 25)},
    {8, qMolarMass, RulesFromTo(26, 31)},
    {9, qParticleMass, RulesFromTo(32, 35)},
    {10, qMeanSquareSpeed, RulesFromTo(36, 38)},
    {11, qEnergyTemperature, RulesFromTo(39, 41)},
    {12, qMoleculeCount, RulesFromTo(42, 44)},
    {13, qTemperature, RulesFromTo(45, 48)},
    {14, qDensity, RulesFromTo(49, 50)},
    {15, qMeanKineticEnergy, RulesFromTo(51, 55)},
    {16, qMass, RulesFromTo(56, 60)},
}};
// clang-format on

const TRule& RuleById(int id)
{
    if (id < 1 || id > static_cast<int>(RuleCount)) {
        throw std::out_of_range("no rule R" + std::to_string(id));
    }
    return Rules[static_cast<std::size_t>(id - 1)];
}

const TRuleGroup& GroupById(int id)
{
    if (id < 1 || id > static_cast<int>(GroupCount)) {
        throw std::out_of_range("no group G" + std::to_string(id));
    }
    return RuleBase[static_cast<std::size_t>(id - 1)];
}

namespace {

template <typename TObserve>
bool Apply(const TRule& rule, TQuantityValues& values, bool constantPressure, TObserve&& observe)
{
    if (!IsUnknown(values[rule.target])) {
        return false;
    }
    if (rule.needsConstantPressure && !constantPressure) {
        return false;
    }
    for (const TQuantity source : rule.Sources()) {
        if (IsUnknown(values[source])) {
            return false;
        }
    }
    const double result = RoundToDouble(rule.formula(values));
    observe(rule, values, result);
    values[rule.target] = result;
    return true;
}

void Unobserved(const TRule&, const TQuantityValues&, double) noexcept {}

}  // namespace

bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure)
{
    return Apply(rule, values, constantPressure, Unobserved);
}

bool ApplyRule(const TRule& rule, TQuantityValues& values, bool constantPressure, TRuleObserver* observer)
{
    if (observer == nullptr) {
        return ApplyRule(rule, values, constantPressure);
    }
    return Apply(rule, values, constantPressure,
                 [observer](const TRule& fired, const TQuantityValues& before, double result) {
                     observer->RuleFired(fired, before, result);
                 });
}

void ApplyGroup(const TRuleGroup& group, TQuantityValues& values, bool constantPressure)
{
    for (const TRule& rule : group.rules) {
        ApplyRule(rule, values, constantPressure);
    }
}

void ApplyGroup(const TRuleGroup& group, TQuantityValues& values, bool constantPressure, TRuleObserver* observer)
{
    for (const TRule& rule : group.rules) {
        ApplyRule(rule, values, constantPressure, observer);
    }
}
