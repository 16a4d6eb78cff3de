// A problem solved, as the window would solve it: by the command of the
// wanted quantity, fed the given SI values, so that every step and the answer
// are the digits the window shows for the same numbers.
#pragma once

#include "Problem.h"
#include "SolveCommands.h"

#include <optional>
#include <vector>

struct TProblemSolution {
    TQuantity wanted;
    bool found = false;
    // The SI value of the wanted quantity: for a speed asked as v, the root of
    // the v² the formulas give.
    double value = 0.0;
    // The formulas that lead to it, in order, with their numbers.
    std::vector<TRuleFiring> steps{};
    // The wanted value is the named gas's own M: nothing to compute.
    bool fromGas = false;
    // The command of the wanted quantity, or nullptr when it has none.
    const TSolveCommand* command = nullptr;

    // Not found: the formula nearest to giving it, and what that lacked.
    const TRule* nearest = nullptr;
    std::vector<TQuantity> missing{};
    bool constantPressureMissing = false;
};

// The values a problem gives, as the window's fields would hold them: its SI
// values, the named gas's M where no M is written, 0 for everything else;
// exactly, and as the doubles the fields read.
using TWindowDecimals = std::array<TDecimal, QuantityCount>;
TWindowDecimals WindowDecimals(const TProblem& problem);
TQuantityValues WindowValues(const TProblem& problem);

TProblemSolution SolveProblem(const TProblem& problem);
