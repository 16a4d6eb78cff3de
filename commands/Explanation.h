// How a shown value was found: the chain of rules that led to it, back to
// the values the user typed, or what was missing when it was not found.
// Built on demand by running the command again with recording on, so that a
// click nobody asks about pays nothing for it.
#pragma once

#include "SolveCommands.h"

#include <string>
#include <vector>

struct TExplanation {
    enum class TKind { Derived, Given, Unknown };

    TKind kind;
    TQuantity shown;
    double shownValue;

    // Derived
    std::vector<TRuleFiring> chain{};                       // in the order they fired
    std::vector<std::pair<TQuantity, double>> givenUsed{};  // typed values the chain read
    bool constantPressureUsed = false;                      // a rule of the chain holds only at p = const

    // Unknown: of the rules that could have set the shown quantity, the one
    // nearest to firing, and what it lacked.
    const TRule* nearest = nullptr;
    std::vector<TQuantity> missing{};     // its required sources still unknown, in its order
    bool pressureTickMissing = false;     // it needs p=coust, which was not ticked
    bool nearestGaveZero = false;         // it fired, and its result was 0
    std::vector<TQuantity> readAsZero{};  // then: what it read as 0 without requiring it
};

// Runs the command again from its inputs with recording on. The same inputs
// give the same result, bit for bit, as the click that showed it.
TExplanation Explain(const TSolveInputs& inputs);

// The chain from a record of one run: only the firings the shown value
// depended on.
TExplanation ExplainRecord(const TSolveInputs& inputs, const TSweepRecord& record, const TQuantityValues& finalValues);

// The solution as a student writes it in a notebook: what is given, one
// numbered step per formula with its numbers and unit, the answer, and the
// constants used. For a typed or an unfound value, a short text of its own.
std::vector<std::string> ExplanationLines(const TExplanation& explanation, char32_t decimalMark);

// The same in short, for a tool tip: the formulas alone, "введено: …", or
// "не найдено …" with what was missing.
std::vector<std::string> ExplanationInShort(const TExplanation& explanation, char32_t decimalMark);

// The pieces every written solution is made of, the window's and a
// problem's, so that both write a step alike.
// "масса m"
std::string NameAndSymbol(TQuantity q);
// "p = (k · n) · T"
std::string FormulaLine(const TRule& rule, char32_t decimalMark);
// "2. концентрация n = ρ / m0 = 1,2 / 4,98338870431894E-26 = 2,408E25 м⁻³"
std::string StepLine(std::size_t number, const TRuleFiring& firing, char32_t decimalMark);
// The constants the steps' formulas use, in the order of their table.
std::vector<const TConstantInfo*> ConstantsUsed(const std::vector<TRuleFiring>& steps);
// "R = 8,31 Дж/(моль·К)"
std::string ConstantLine(const TConstantInfo& constant, char32_t decimalMark);
