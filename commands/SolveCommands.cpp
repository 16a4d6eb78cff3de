#include "SolveCommands.h"

#include "FirstStep.h"
#include "NumberText.h"
#include "Window.h"

#include <stdexcept>
#include <string>

namespace {

// Every command reads the fields in this one order; the first field that
// fails names the error.
// clang-format off
constexpr auto ReadOrder = std::to_array<TQuantity>({
    qConcentration, qMass, qAmount, qMolarMass, qPressure, qParticleMass, qMeanSquareSpeed,
    qEnergyTemperature, qTemperature, qDensity, qMoleculeCount, qVolume, qMeanKineticEnergy,
    qRelativeMass, qGasWork, qInternalEnergy, qDeltaT, qDeltaV, qDeltaU, qHeat,
});
// clang-format on

// Each field of the window once: RowOf fails to compile for a quantity the
// window does not show.
static_assert(
    [] {
        std::array<int, EditCount + 1> read{};
        for (const TQuantity q : ReadOrder) {
            if (++read[static_cast<std::size_t>(EditOf(q))] > 1) {
                return false;
            }
        }
        return static_cast<int>(ReadOrder.size()) == EditCount;
    }(),
    "ReadOrder: every field of the window once");

// Most plans leave out the group of U and run the group of the shown quantity
// last, so that it sees everything derived earlier in the same sweep.
constexpr TSolvePlan WithoutU(std::initializer_list<TQuantity> last)
{
    return PlanFromStandard({qInternalEnergy}, last);
}

}  // namespace

// The sentences keep the program's own spelling and case, as users and their
// teachers have always seen them: "колличество", "енергия", "килограм",
// "ДЖ" beside "дж". They are not typing errors to correct.
// clang-format off
constexpr auto SolveCommandTable = std::to_array<TSolveCommand>({
    {1,  StandardPlan,                                  qMass,              "масса равна ",                       "кг",               nullptr},
    {2,  WithoutU({qMolarMass}),                        qMolarMass,         "молярная масса равна ",              "килограм на моль", nullptr},
    {3,  WithoutU({}),                                  qMolarMass,         "молярная масса равна",               "",                 nullptr},
    {4,  WithoutU({qPressure}),                         qPressure,          "давление равно ",                    "паскалей",         nullptr},
    {5,  WithoutU({qVolume}),                           qVolume,            "объем равен",                        "м в кубе",         nullptr},
    {6,  PlanFromStandard({}, {qAmount}),               qAmount,            "колличество вещества равно ",        "ню",               nullptr},
    {7,  WithoutU({qTemperature}),                      qTemperature,       "температура равна ",                 "кельвин(ов)",      nullptr},
    {8,  WithoutU({qConcentration}),                    qConcentration,     "концентрация равна ",                "",                 nullptr},
    {9,  WithoutU({qParticleMass}),                     qParticleMass,      "масса одной молекулы равна",         "кг",               nullptr},
    // A count of molecules has no unit.
    {10, WithoutU({qMoleculeCount}),                    qMoleculeCount,     "число молекул равно",                "",                 nullptr},
    {11, WithoutU({qDensity}),                          qDensity,           "плотность равна",                    "кг на м в кубе",   nullptr},
    {12, WithoutU({qMeanKineticEnergy}),                qMeanKineticEnergy, "енергия кинетическая средняя равна", "дж",               nullptr},
    {13, WithoutU({qMeanSquareSpeed}),                  qMeanSquareSpeed,   "скорость в квадрате средняя равна",  "м в квадрате на с в квадрате", nullptr},
    {14, WithoutU({qEnergyTemperature}),                qEnergyTemperature, "энергетическая температура равна",   "ДЖ",               nullptr},
    {16, PlanFromStandard({}, {qInternalEnergy, qGasWork}), qGasWork,       "работа газа равна",                  "ДЖ",               nullptr},
    {17, PlanFromStandard({}, {qGasWork, qInternalEnergy}), qInternalEnergy, "энергия внутренняя равна",          "ДЖ",               nullptr},
    {18, StandardPlan,                                  qHeat,              "колличество теплоты равно ",         "ДЖ",               &HeatBalance},
});
// clang-format on

constexpr std::span<const TSolveCommand> SolveCommands = SolveCommandTable;

// Every button of the window runs the first step or exactly one command.
static_assert(
    [] {
        std::array<int, ButtonCount + 1> runs{};
        ++runs.at(static_cast<std::size_t>(FirstStepButton));
        for (const TSolveCommand& command : SolveCommandTable) {
            ++runs.at(static_cast<std::size_t>(command.button));
        }
        for (std::size_t button = 1; button < runs.size(); ++button) {
            if (runs[button] != 1) {
                return false;
            }
        }
        return true;
    }(),
    "SolveCommands: one row for every button of the window but the first step's");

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
        values[q] = ParseNumber(window.EditText(EditOf(q)), decimalMark);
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

namespace {

template <typename TObserver>
TQuantityValues SolveObserved(const TSolveInputs& inputs, TObserver& observer)
{
    TQuantityValues values = inputs.given;
    const TSolveCommand& command = *inputs.command;
    RunSweeps(values, command.plan, inputs.constantPressure, observer);
    if (command.lastStep != nullptr) {
        observer.SweepBegins(0);
        ApplyRule(*command.lastStep, values, inputs.constantPressure, observer);
    }
    return values;
}

}  // namespace

TQuantityValues Solve(const TSolveInputs& inputs)
{
    TNoObserver none;
    return SolveObserved(inputs, none);
}

TQuantityValues Solve(const TSolveInputs& inputs, TSweepRecord& record)
{
    TSweepRecorder recorder(record);
    return SolveObserved(inputs, recorder);
}

namespace {

TShownResult RunAndShow(const TSolveCommand& command, TWindowPort& window, char32_t decimalMark)
{
    const TSolveInputs inputs{&command, ReadQuantities(window, decimalMark), window.IsChecked(PressureConstantBox)};
    const TQuantityValues values = Solve(inputs);
    ShowResult(command, values, window, decimalMark);
    return {inputs, values[command.shownQuantity]};
}

}  // namespace

TSolveInputs RunSolveCommand(const TSolveCommand& command, TWindowPort& window, char32_t decimalMark)
{
    return RunAndShow(command, window, decimalMark).inputs;
}

std::optional<TShownResult> RunButtonCommand(int button, TWindowPort& window, char32_t decimalMark)
{
    // Plug-ins loaded after start-up may have changed the unit's mode; every
    // click computes in the default one.
    ResetArithmeticMode();
    if (button == FirstStepButton) {
        RunFirstStep(window);
        return std::nullopt;
    }
    return RunAndShow(SolveCommandOf(button), window, decimalMark);
}
