// How a shown value was found: the chain of rules that led to it, back to
// the values the user typed. Built on demand by running the command again
// with recording on, so that a click nobody asks about pays nothing for it.
#pragma once

#include "SolveCommands.h"

#include <string>
#include <vector>

struct TExplanation {
    enum class TKind { Derived, Given, Unknown };

    TKind kind;
    TQuantity shown;
    double shownValue;
    std::vector<TRuleFiring> chain;                       // in the order they fired
    std::vector<std::pair<TQuantity, double>> givenUsed;  // typed values the chain read
    std::vector<TQuantity> missing;                       // for Unknown: sources still unknown
    bool pressureTickMissing;                             // for Unknown: a rule needed p=coust
};

// Runs the command again from its inputs with recording on. The same inputs
// give the same result, bit for bit, as the click that showed it.
TExplanation Explain(const TSolveInputs& inputs);

// The chain from a record of one run: only the firings the shown value
// depended on.
TExplanation ExplainRecord(const TSolveInputs& inputs, const TSweepRecord& record, const TQuantityValues& finalValues);

// One line per rule with the numbers put in, then the given values.
std::vector<std::string> ExplanationLines(const TExplanation& explanation, char32_t decimalMark);
// The formulas alone, for a tool tip.
std::vector<std::string> ExplanationFormulas(const TExplanation& explanation, char32_t decimalMark);
