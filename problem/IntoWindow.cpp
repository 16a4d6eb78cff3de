#include "IntoWindow.h"

#include "Solve.h"
#include "Window.h"

std::vector<TQuantity> WithoutField(const TProblem& problem)
{
    std::vector<TQuantity> missing;
    for (const TGivenValue& given : problem.given) {
        if (!ShowsField(given.quantity)) {
            missing.push_back(given.quantity);
        }
    }
    return missing;
}

std::optional<TShownResult> PutIntoWindow(const TProblem& problem, TWindowPort& window, char32_t decimalMark)
{
    if (!WithoutField(problem).empty()) {
        return std::nullopt;
    }
    const TWindowDecimals decimals = WindowDecimals(problem);
    for (const TMarkerPair& pair : MarkerPairs) {
        window.SetEditText(pair.edit, FieldText(decimals[pair.quantity], decimalMark));
    }
    window.SetChecked(PressureConstantBox, problem.IsConstant(qPressure));
    window.SetChecked(MassConstantBox, problem.IsConstant(qMass));
    const TQuantity wanted = problem.wanted.quantity;
    for (const TSolveCommand& command : SolveCommands) {
        if (command.shownQuantity == wanted) {
            return RunButtonCommand(command.button, window, decimalMark);
        }
    }
    return std::nullopt;
}
