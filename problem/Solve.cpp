#include "Solve.h"

#include "Explanation.h"

#include <algorithm>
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

// The window's chain serves the problem: the window reads a 0 as unknown, so
// it may derive what the problem gives as 0, and it fires formulas whose
// physics it does not check.
bool WindowChainServes(const std::vector<TRuleFiring>& chain, const TKnownValues& given)
{
    return std::all_of(chain.begin(), chain.end(), [&](const TRuleFiring& firing) {
        return HoldsFor(*firing.rule, given) && !given.IsKnown(firing.rule->target);
    });
}

bool UsesMonatomicFormula(const std::vector<TRuleFiring>& steps)
{
    return std::any_of(steps.begin(), steps.end(),
                       [](const TRuleFiring& firing) { return firing.rule->scope.monatomicOnly; });
}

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

TKnownValues SchoolValues(const TProblem& problem)
{
    TKnownValues known{WindowValues(problem)};
    for (const TGivenValue& given : problem.given) {
        known.known[given.quantity] = true;
    }
    if (problem.gas != nullptr) {
        known.known[qMolarMass] = true;
    }
    if (problem.gasKind && !known.IsKnown(qDegreesOfFreedom)) {
        known.Set(qDegreesOfFreedom, InfoOf(*problem.gasKind).degreesOfFreedom);
    }
    for (const TCondition condition : problem.conditions) {
        known.Set(InfoOf(condition).zero, 0.0);
    }
    return known;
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

    const TKnownValues given = SchoolValues(problem);
    std::optional<TExplanation> window;
    if (solution.command != nullptr) {
        window = Explain({solution.command, WindowValues(problem), problem.IsConstant(qPressure)});
    }
    const bool windowFinds = window && window->kind == TExplanation::TKind::Derived;
    const bool windowServes = windowFinds && WindowChainServes(window->chain, given);
    const bool windowAssumes = windowServes && !given.IsKnown(qDegreesOfFreedom) && UsesMonatomicFormula(window->chain);
    std::optional<TSchoolChain> school;
    if (!windowServes || windowAssumes) {
        school = SolveBySchoolFormulas(given, wanted);
    }
    // Where the window takes a gas no one named for monatomic, the school
    // formulas that need not are the better solution.
    if (windowServes && !(windowAssumes && school->found && !school->assumesMonatomic)) {
        solution.steps = window->chain;
        solution.value = window->shownValue;
        solution.assumesMonatomic = windowAssumes;
    } else if (school->found) {
        solution.bySchoolFormulas = true;
        solution.windowDiffers = window && (!windowFinds || window->shownValue != school->value);
        solution.steps = school->steps;
        solution.value = school->value;
        solution.assumesMonatomic = school->assumesMonatomic;
    } else {
        solution.bySchoolFormulas = true;
        solution.windowDiffers = windowFinds;
        solution.nearest = school->nearest.rule;
        solution.missing = school->nearest.missing;
        solution.missingCondition = school->nearest.unmet;
        return solution;
    }
    solution.found = true;
    if (problem.wanted.squared) {
        // IEEE square roots are correctly rounded on every target, so the
        // speed has the same bits everywhere. A negative v² has no speed.
        solution.found = solution.value > 0.0;
        solution.value = solution.found ? std::sqrt(solution.value) : 0.0;
    }
    return solution;
}
