// The seventeen solve commands: one pipeline, one data row each.
#pragma once

#include "Quantities.h"
#include "Sweeps.h"
#include "WindowPort.h"

#include <array>
#include <string>

struct TSolveCommand {
    int button;           // ButtonN whose click runs it
    const char* handler;  // "Button1Click" ...
    const TSolvePlan* plan;
    TQuantity shownQuantity;
    const char* prefix;
    const char* suffix;
    // A step of the command's own after the four sweeps; nullptr for most.
    void (*finish)(TQuantityValues& values, TSweepRecord* record);
};

extern const std::array<TSolveCommand, 17> SolveCommands;

// The row of the command that ButtonN runs; throws std::out_of_range for the
// first-step button and for numbers without a command.
const TSolveCommand& SolveCommandOf(int button);

// The twenty fields in the fixed read order; the first that fails ends it.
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

// The whole pipeline of one click. Errors propagate to the caller. When
// record is given, every rule that fires is written into it.
TSolveInputs RunSolveCommand(const TSolveCommand& command, TWindowPort& window, char32_t decimalMark,
                             TSweepRecord* record = nullptr);

// The sweeps and the command's own last step on given values, without the
// window; returns the values the command would show from.
TQuantityValues Solve(const TSolveInputs& inputs, TSweepRecord* record = nullptr);
