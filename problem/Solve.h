// A problem solved: as the window would solve it, by the command of the
// wanted quantity fed the given SI values, so that every step and the answer
// are the digits the window shows for the same numbers; or, where the window
// cannot serve, by the school formulas' solver, in the same arithmetic.
#pragma once

#include "Problem.h"
#include "SchoolSolver.h"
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
    // The school formulas' solver gave the steps, not the window's command.
    bool bySchoolFormulas = false;
    // The window's command, clicked with these values, would show another
    // answer, or one where this has none.
    bool windowDiffers = false;
    // No kind of gas was named (nor i), and a step took it as monatomic.
    bool assumesMonatomic = false;

    // Not found: the formula nearest to giving it, and what that lacked.
    const TRule* nearest = nullptr;
    std::vector<TQuantity> missing{};
    TCondition missingCondition = TCondition::None;
};

// The values a problem gives, as the window's fields would hold them: its SI
// values, the named gas's M where no M is written, 0 for everything else;
// exactly, and as the doubles the fields read.
using TWindowDecimals = std::array<TDecimal, QuantityCount>;
TWindowDecimals WindowDecimals(const TProblem& problem);
TQuantityValues WindowValues(const TProblem& problem);

// What the problem gives as the school formulas read it: the window's
// values, each given one known, a 0 too; i of the kind of gas named; and the
// change that its process holds at 0 (Δp for p = const, Q when adiabatic).
TKnownValues SchoolValues(const TProblem& problem);

// By the window's command when the wanted quantity has one, it finds a
// value, and its chain derives no quantity the problem gives as 0 and uses
// no formula that does not hold for the problem (one of the monatomic gas
// for another, or one of p = const where the problem does not hold p), nor
// takes a gas of no named kind for monatomic where the school formulas need
// not; otherwise by the school formulas' solver.
TProblemSolution SolveProblem(const TProblem& problem);
