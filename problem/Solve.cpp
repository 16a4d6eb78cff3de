#include "Solve.h"

#include "Explanation.h"

#include <cmath>

namespace {

// The first command that shows q: of the two that show M, the one that
// reads M's own field, as a student looking for M presses.
const TSolveCommand* CommandShowing(TQuantity q)
{
    for (const TSolveCommand& command : SolveCommands) {
        if (command.shownQuantity == q) {
            return &command;
        }
    }
    return nullptr;
}

double GasMolarMass(const TGas& gas) { return TDecimal::FromText(gas.molarMass).ToDouble(); }

}  // namespace

TWindowDecimals WindowDecimals(const TProblem& problem)
{
    TWindowDecimals decimals{};
    for (const TGivenValue& given : problem.given) {
        decimals[given.quantity] = given.si;
    }
    if (problem.gas != nullptr && problem.Given(qMolarMass) == nullptr) {
        decimals[qMolarMass] = TDecimal::FromText(problem.gas->molarMass);
    }
    return decimals;
}

TQuantityValues WindowValues(const TProblem& problem)
{
    const TWindowDecimals decimals = WindowDecimals(problem);
    TQuantityValues values;
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        values.values[q] = decimals[q].ToDouble();
    }
    return values;
}

TProblemSolution SolveProblem(const TProblem& problem)
{
    const TQuantity wanted = problem.wanted.quantity;
    TProblemSolution solution{.wanted = wanted, .command = CommandShowing(wanted)};
    if (wanted == qMolarMass && problem.gas != nullptr) {
        solution.found = true;
        solution.fromGas = true;
        solution.value = GasMolarMass(*problem.gas);
        return solution;
    }
    if (solution.command == nullptr) {
        return solution;
    }

    const TExplanation explanation = Explain({solution.command, WindowValues(problem), problem.IsConstant(qPressure)});
    if (explanation.kind == TExplanation::TKind::Unknown) {
        solution.nearest = explanation.nearest;
        solution.missing = explanation.missing;
        solution.constantPressureMissing = explanation.pressureTickMissing;
        return solution;
    }
    solution.steps = explanation.chain;
    solution.value = explanation.shownValue;
    solution.found = true;
    if (problem.wanted.squared) {
        // IEEE square roots are correctly rounded on every target, so the
        // speed has the same bits everywhere. A negative v² has no speed.
        solution.found = solution.value > 0.0;
        solution.value = solution.found ? std::sqrt(solution.value) : 0.0;
    }
    return solution;
}
