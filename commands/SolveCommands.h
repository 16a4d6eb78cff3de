// The solve commands: one pipeline, one data row each.
#pragma once

#include "Quantities.h"
#include "Sweeps.h"
#include "WindowPort.h"

#include <optional>
#include <span>
#include <string>

struct TSolveCommand {
    int button;  // ButtonN whose click runs it
    TSolvePlan plan;
    TQuantity shownQuantity;
    const char* prefix;
    const char* suffix;
    const TRule* lastStep;  // a rule the command runs once after its sweeps, or nullptr
};

extern const std::span<const TSolveCommand> SolveCommands;

// The row of the command that ButtonN runs; throws std::out_of_range for the
// first-step button and for numbers without a command.
const TSolveCommand& SolveCommandOf(int button);

// The window's fields in the fixed read order; the first that fails ends it.
TQuantityValues ReadQuantities(const TWindowPort& window, char32_t decimalMark);

// Prefix + number + suffix becomes the whole caption of Label1.
std::string ResultSentence(const TSolveCommand& command, const TQuantityValues& values, char32_t decimalMark);
void ShowResult(const TSolveCommand& command, const TQuantityValues& values, TWindowPort& window, char32_t decimalMark);

// What a command started from: enough to run it again, e.g. to explain it.
struct TSolveInputs {
    const TSolveCommand* command;
    TQuantityValues given;
    bool constantPressure;
};

// The whole pipeline of one click. Errors propagate to the caller.
TSolveInputs RunSolveCommand(const TSolveCommand& command, TWindowPort& window, char32_t decimalMark);

// The sweeps and the command's own last step on given values, without the
// window; returns the values the command shows from.
TQuantityValues Solve(const TSolveInputs& inputs);
// The same run, writing every rule that fires into record.
TQuantityValues Solve(const TSolveInputs& inputs, TSweepRecord& record);

// What a solve command showed: the inputs it ran from and the value in its
// sentence, zero when the quantity stayed unknown.
struct TShownResult {
    TSolveInputs inputs;
    double value;
};

// What the click of ButtonN runs, from the default arithmetic mode whatever
// a library loaded since has done to it: the first step, or a solve command,
// whose result it returns. Errors propagate to the caller.
std::optional<TShownResult> RunButtonCommand(int button, TWindowPort& window, char32_t decimalMark);
