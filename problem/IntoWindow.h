// «В окно»: a problem put into the window's fields, so that the window's own
// button shows the sentence whose number the solution's exact answer is.
#pragma once

#include "Problem.h"
#include "SolveCommands.h"
#include "WindowPort.h"

#include <optional>
#include <vector>

// What the problem gives that the window has no field for: nothing goes into
// the window while there is any.
std::vector<TQuantity> WithoutField(const TProblem& problem);

// Writes every field (each given SI value as a text the field reads back
// exactly, the named gas's M, "0" everywhere else), ticks p=coust and m=coust
// as the problem holds p and m constant, and clicks the wanted quantity's
// button when it has one, returning what that click returns. Does nothing
// when WithoutField is not empty. Errors propagate as from a click.
std::optional<TShownResult> PutIntoWindow(const TProblem& problem, TWindowPort& window, char32_t decimalMark);
