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

// Every formula performs exactly the operations written, in that order and
// grouping; the parentheses are binding, not decoration.
// clang-format off
constexpr auto RuleTable = std::to_array<TRule>({
    // G1: ΔT
    {1, qDeltaT, {qGasWork, qMass, qMolarMass}, {}, false,
     [](V v) { return A(v) / ((m(v) / M(v)) * R); }, "A / ((m / M) · R)"},
    // G2: A. The work done by the gas: Q = ΔU + A gives A = Q − ΔU, the same
    // sign as p·ΔV.
    {2, qGasWork, {qPressure, qDeltaV}, {}, cp,
     [](V v) { return p(v) * dV(v); }, "p · ΔV"},
    {3, qGasWork, {qMass, qMolarMass, qDeltaT}, {}, cp,
     [](V v) { return ((m(v) / M(v)) * R) * dT(v); }, "((m / M) · R) · ΔT"},
    {4, qGasWork, {qDeltaU, qHeat}, {}, false,
     [](V v) { return Q(v) - dU(v); }, "Q − ΔU"},
    // G3: U
    {5, qInternalEnergy, {qMoleculeCount, qMeanKineticEnergy}, {}, false,
     [](V v) { return N(v) * E(v); }, "N · E"},
    {6, qInternalEnergy, {qAmount, qTemperature}, {}, false,
     [](V v) { return ((oneAndAHalf * nu(v)) * R) * T(v); }, "((1.5 · ν) · R) · T"},
    {7, qInternalEnergy, {qPressure, qVolume}, {}, false,
     [](V v) { return (oneAndAHalf * p(v)) * Vol(v); }, "(1.5 · p) · V"},
    // G4: p
    {8, qPressure, {qInternalEnergy, qVolume}, {}, false,
     [](V v) { return U(v) / (oneAndAHalf * Vol(v)); }, "U / (1.5 · V)"},
    {9, qPressure, {qConcentration, qTemperature}, {}, false,
     [](V v) { return (k * n(v)) * T(v); }, "(k · n) · T"},
    {10, qPressure, {qMass, qMolarMass, qTemperature, qVolume}, {}, false,
     [](V v) { return (((m(v) / M(v)) * R) * T(v)) / Vol(v); }, "(((m / M) · R) · T) / V"},
    {11, qPressure, {qDensity, qMeanSquareSpeed}, {}, false,
     [](V v) { return (third * rho(v)) * v2(v); }, "(⅓ · ρ) · v²"},
    {12, qPressure, {qParticleMass, qConcentration, qMeanSquareSpeed}, {}, false,
     [](V v) { return ((third * m0(v)) * n(v)) * v2(v); }, "((⅓ · m0) · n) · v²"},
    {13, qPressure, {qConcentration, qMeanKineticEnergy}, {}, false,
     [](V v) { return (twoThirds * n(v)) * E(v); }, "(⅔ · n) · E"},
    {14, qPressure, {qEnergyTemperature, qVolume, qMoleculeCount}, {}, false,
     [](V v) { return Theta(v) / (Vol(v) / N(v)); }, "Θ / (V / N)"},
    // G5: V
    {15, qVolume, {qInternalEnergy, qPressure}, {}, false,
     [](V v) { return U(v) / (oneAndAHalf * p(v)); }, "U / (1.5 · p)"},
    {16, qVolume, {qMass, qDensity}, {}, false,
     [](V v) { return m(v) / rho(v); }, "m / ρ"},
    {17, qVolume, {qEnergyTemperature, qPressure, qMoleculeCount}, {}, false,
     [](V v) { return Theta(v) / (p(v) / N(v)); }, "Θ / (p / N)"},
    {18, qVolume, {qMass, qMolarMass, qTemperature, qPressure}, {}, false,
     [](V v) { return (((m(v) / M(v)) * R) * T(v)) / p(v); }, "(((m / M) · R) · T) / p"},
    // G6: n
    {19, qConcentration, {qPressure, qTemperature}, {}, false,
     [](V v) { return p(v) / (k * T(v)); }, "p / (k · T)"},
    {20, qConcentration, {qPressure, qParticleMass, qMeanSquareSpeed}, {}, false,
     [](V v) { return p(v) / ((third * m0(v)) * v2(v)); }, "p / ((⅓ · m0) · v²)"},
    {21, qConcentration, {qDensity, qParticleMass}, {}, false,
     [](V v) { return rho(v) / m0(v); }, "ρ / m0"},
    {22, qConcentration, {qPressure, qMeanKineticEnergy}, {}, false,
     [](V v) { return p(v) / (twoThirds * E(v)); }, "p / (⅔ · E)"},
    // G7: ν
    {23, qAmount, {qInternalEnergy, qTemperature}, {}, false,
     [](V v) { return U(v) / (c12465 * T(v)); }, "U / (12.465 · T)"},
    {24, qAmount, {qMolarMass, qMass}, {}, false,
     [](V v) { return m(v) / M(v); }, "m / M"},
    {25, qAmount, {qPressure, qVolume, qTemperature}, {}, false,
     [](V v) { return (p(v) * Vol(v)) / (R * T(v)); }, "(p · V) / (R · T)"},
    // G8: M
    {26, qMolarMass, {qMass, qGasWork, qDeltaT}, {}, false,
     [](V v) { return m(v) / (A(v) / (R * dT(v))); }, "m / (A / (R · ΔT))"},
    // Mr is grams per mole; M is kilograms per mole.
    {27, qMolarMass, {qRelativeMass}, {}, false,
     [](V v) { return Mr(v) / thousand; }, "Mr / 1000"},
    {28, qMolarMass, {qMass, qPressure, qVolume, qTemperature}, {}, false,
     [](V v) { return m(v) / ((p(v) * Vol(v)) / (R * T(v))); }, "m / ((p · V) / (R · T))"},
    {29, qMolarMass, {qMass, qAmount}, {}, false,
     [](V v) { return m(v) / nu(v); }, "m / ν"},
    {30, qMolarMass, {qParticleMass}, {}, false,
     [](V v) { return NA * m0(v); }, "NA · m0"},
    {31, qMolarMass, {qMass, qMoleculeCount}, {}, false,
     [](V v) { return (NA * m(v)) / N(v); }, "(NA · m) / N"},
    // G9: m0
    {32, qParticleMass, {qMolarMass}, {}, false,
     [](V v) { return M(v) / NA; }, "M / NA"},
    {33, qParticleMass, {qPressure, qConcentration, qMeanSquareSpeed}, {}, false,
     [](V v) { return p(v) / ((third * n(v)) * v2(v)); }, "p / ((⅓ · n) · v²)"},
    {34, qParticleMass, {qDensity, qConcentration}, {}, false,
     [](V v) { return rho(v) / n(v); }, "ρ / n"},
    {35, qParticleMass, {qMeanKineticEnergy, qMeanSquareSpeed}, {}, false,
     [](V v) { return E(v) / (v2(v) / two); }, "E / (v² / 2)"},
    // G10: v²
    {36, qMeanSquareSpeed, {qPressure, qParticleMass, qConcentration}, {}, false,
     [](V v) { return p(v) / ((third * m0(v)) * n(v)); }, "p / ((⅓ · m0) · n)"},
    {37, qMeanSquareSpeed, {qPressure, qDensity}, {}, false,
     [](V v) { return p(v) / (third * rho(v)); }, "p / (⅓ · ρ)"},
    {38, qMeanSquareSpeed, {qMeanKineticEnergy, qParticleMass}, {}, false,
     [](V v) { return E(v) / (m0(v) / two); }, "E / (m0 / 2)"},
    // G11: Θ
    {39, qEnergyTemperature, {qTemperature}, {}, false,
     [](V v) { return k * T(v); }, "k · T"},
    {40, qEnergyTemperature, {qMeanKineticEnergy}, {}, false,
     [](V v) { return twoThirds * E(v); }, "⅔ · E"},
    {41, qEnergyTemperature, {qPressure, qVolume, qMoleculeCount}, {}, false,
     [](V v) { return (p(v) * Vol(v)) / N(v); }, "(p · V) / N"},
    // G12: N
    {42, qMoleculeCount, {qInternalEnergy, qMeanKineticEnergy}, {}, false,
     [](V v) { return U(v) / E(v); }, "U / E"},
    {43, qMoleculeCount, {qMass, qMolarMass}, {}, false,
     [](V v) { return (NA * m(v)) / M(v); }, "(NA · m) / M"},
    {44, qMoleculeCount, {qPressure, qVolume, qEnergyTemperature}, {}, false,
     [](V v) { return (p(v) * Vol(v)) / Theta(v); }, "(p · V) / Θ"},
    // G13: T
    {45, qTemperature, {qInternalEnergy, qAmount}, {}, false,
     [](V v) { return U(v) / ((oneAndAHalf * nu(v)) * R); }, "U / ((1.5 · ν) · R)"},
    {46, qTemperature, {qMeanKineticEnergy}, {}, false,
     [](V v) { return (twoThirds * E(v)) / k; }, "(⅔ · E) / k"},
    {47, qTemperature, {qPressure, qConcentration}, {}, false,
     [](V v) { return p(v) / (k * n(v)); }, "p / (k · n)"},
    // V is read even when unknown: the result is then zero and T stays unknown.
    {48, qTemperature, {qPressure, qMass, qMolarMass}, {qVolume}, false,
     [](V v) { return (p(v) * Vol(v)) / ((m(v) / M(v)) * R); }, "(p · V) / ((m / M) · R)"},
    // G14: ρ
    {49, qDensity, {qMass, qVolume}, {}, false,
     [](V v) { return m(v) / Vol(v); }, "m / V"},
    {50, qDensity, {qParticleMass, qConcentration}, {}, false,
     [](V v) { return m0(v) * n(v); }, "m0 · n"},
    // G15: E
    {51, qMeanKineticEnergy, {qInternalEnergy, qMoleculeCount}, {}, false,
     [](V v) { return U(v) / N(v); }, "U / N"},
    {52, qMeanKineticEnergy, {qParticleMass, qMeanSquareSpeed}, {}, false,
     [](V v) { return (m0(v) * v2(v)) / two; }, "(m0 · v²) / 2"},
    {53, qMeanKineticEnergy, {qPressure, qConcentration}, {}, false,
     [](V v) { return p(v) / (twoThirds * n(v)); }, "p / (⅔ · n)"},
    {54, qMeanKineticEnergy, {qEnergyTemperature}, {}, false,
     [](V v) { return Theta(v) / twoThirds; }, "Θ / ⅔"},
    {55, qMeanKineticEnergy, {qTemperature}, {}, false,
     [](V v) { return (oneAndAHalf * k) * T(v); }, "(1.5 · k) · T"},
    // G16: m
    {56, qMass, {qMolarMass, qGasWork, qDeltaT}, {}, false,
     [](V v) { return (A(v) / (R * dT(v))) * M(v); }, "(A / (R · ΔT)) · M"},
    {57, qMass, {qAmount, qMolarMass}, {}, false,
     [](V v) { return nu(v) * M(v); }, "ν · M"},
    {58, qMass, {qMoleculeCount, qMolarMass}, {}, false,
     [](V v) { return N(v) / (NA / M(v)); }, "N / (NA / M)"},
    {59, qMass, {qPressure, qVolume, qTemperature, qMolarMass}, {}, false,
     [](V v) { return ((p(v) * Vol(v)) / (R * T(v))) * M(v); }, "((p · V) / (R · T)) · M"},
    {60, qMass, {qDensity, qVolume}, {}, false,
     [](V v) { return rho(v) * Vol(v); }, "ρ · V"},
});
// clang-format on

}  // namespace

constexpr std::span<const TRule> Rules = RuleTable;

// Every formula performs exactly the operations written, and so does this
// one: the command of the heat runs it after its sweeps.
constexpr TRule HeatBalance{0, qHeat, {qDeltaU, qGasWork}, {}, false, [](V v) { return dU(v) + A(v); }, "ΔU + A"};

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

}  // namespace

constexpr std::array<TRuleGroup, GroupCount> RuleBase = GroupsOf(Rules);
static_assert(WellFormed(Rules, RuleBase), "each rule its own id, each group one run of its target");

const TRule& RuleById(int id)
{
    for (const TRule& rule : Rules) {
        if (rule.id == id) {
            return rule;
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
