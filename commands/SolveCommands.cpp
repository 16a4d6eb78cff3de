#include "SolveCommands.h"

#include "NumberText.h"

#include <stdexcept>
#include <string>

namespace {

// Every command reads the fields in this one order; the first field that
// fails names the error.
// clang-format off
constexpr std::array<TQuantity, QuantityCount> ReadOrder{
    qConcentration, qMass,           qAmount,     qMolarMass,        qPressure,
    qParticleMass,  qMeanSquareSpeed, qEnergyTemperature, qTemperature, qDensity,
    qMoleculeCount, qVolume,         qMeanKineticEnergy, qRelativeMass, qGasWork,
    qInternalEnergy, qDeltaT,        qDeltaV,     qDeltaU,           qHeat,
};
// clang-format on

constexpr int PressureConstantBox = 18;  // "p=coust"

// By the first law, Q = ΔU + A: the heat of a change whose energy and work
// are known. Not a rule of the base, which never targets Q.
// clang-format off
const TRule HeatBalance{
    0, qHeat, 2, {qDeltaU, qGasWork}, false,
    [](const TQuantityValues& v) { return TExtended(v[qDeltaU]) + TExtended(v[qGasWork]); },
    "ΔU + A"};
// clang-format on

void DeriveHeat(TQuantityValues& values, TSweepRecord* record)
{
    if (record == nullptr) {
        ApplyRule(HeatBalance, values, false);
        return;
    }
    TSweepRecorder recorder(*record);
    ApplyRule(HeatBalance, values, false, &recorder);
}

}  // namespace

// clang-format off
const std::array<TSolveCommand, 17> SolveCommands{{
    {1, "Button1Click", &SolvePlans[1], qMass, "масса равна ", "кг", nullptr},
    {2, "Button2Click", &SolvePlans[2], qMolarMass, "молярная масса равна ", "килограм на моль", nullptr},
    {3, "Button3Click", &SolvePlans[3], qMolarMass, "молярная масса равна", "", nullptr},
    {4, "Button4Click", &SolvePlans[4], qPressure, "давление равно ", "паскалей", nullptr},
    {5, "Button5Click", &SolvePlans[5], qVolume, "объем равен", "м в кубе", nullptr},
    {6, "Button6Click", &SolvePlans[6], qAmount, "колличество вещества равно ", "ню", nullptr},
    {7, "Button7Click", &SolvePlans[7], qTemperature, "температура равна ", "кельвин(ов)", nullptr},
    {8, "Button8Click", &SolvePlans[8], qConcentration, "концентрация равна ", "", nullptr},
    {9, "Button9Click", &SolvePlans[9], qParticleMass, "масса одной молекулы равна", "кг", nullptr},
    // A count of molecules has no unit.
    {10, "Button10Click", &SolvePlans[10], qMoleculeCount, "число молекул равно", "", nullptr},
    {11, "Button11Click", &SolvePlans[11], qDensity, "плотность равна", "кг на м в кубе", nullptr},
    {12, "Button12Click", &SolvePlans[12], qMeanKineticEnergy, "енергия кинетическая средняя равна", "дж", nullptr},
    {13, "Button13Click", &SolvePlans[13], qMeanSquareSpeed, "скорость в квадрате средняя равна",
     "м в квадрате на с в квадрате", nullptr},
    {14, "Button14Click", &SolvePlans[14], qEnergyTemperature, "энергетическая температура равна", "ДЖ", nullptr},
    {16, "Button16Click", &SolvePlans[16], qGasWork, "работа газа равна", "ДЖ", nullptr},
    {17, "Button17Click", &SolvePlans[17], qInternalEnergy, "энергия внутренняя равна", "ДЖ", nullptr},
    {18, "Button18Click", &SolvePlans[18], qHeat, "колличество теплоты равно ", "ДЖ", DeriveHeat},
}};
// clang-format on

const TSolveCommand& SolveCommandOf(int button)
{
    for (const TSolveCommand& command : SolveCommands) {
        if (command.button == button) {
            return command;
        }
    }
    throw std::out_of_range("Button" + std::to_string(button) + " runs no solve command");
}

TQuantityValues ReadQuantities(const TWindowPort& window, char32_t decimalMark)
{
    TQuantityValues values;
    for (const TQuantity q : ReadOrder) {
        values[q] = ParseNumber(window.EditText(InfoOf(q).edit), decimalMark);
    }
    return values;
}

std::string ResultSentence(const TSolveCommand& command, const TQuantityValues& values, char32_t decimalMark)
{
    std::string sentence = command.prefix;
    sentence += FormatNumber(values[command.shownQuantity], decimalMark);
    sentence += command.suffix;
    return sentence;
}

void ShowResult(const TSolveCommand& command, const TQuantityValues& values, TWindowPort& window, char32_t decimalMark)
{
    window.SetResultCaption(ResultSentence(command, values, decimalMark));
}

TQuantityValues Solve(const TSolveInputs& inputs, TSweepRecord* record)
{
    TQuantityValues values = inputs.given;
    const TSolveCommand& command = *inputs.command;
    if (record == nullptr) {
        RunSweeps(values, *command.plan, inputs.constantPressure);
    } else {
        RunSweeps(values, *command.plan, inputs.constantPressure, *record);
    }
    if (command.finish != nullptr) {
        command.finish(values, record);
    }
    return values;
}

TSolveInputs RunSolveCommand(const TSolveCommand& command, TWindowPort& window, char32_t decimalMark,
                             TSweepRecord* record)
{
    const TSolveInputs inputs{&command, ReadQuantities(window, decimalMark), window.IsChecked(PressureConstantBox)};
    ShowResult(command, Solve(inputs, record), window, decimalMark);
    return inputs;
}
