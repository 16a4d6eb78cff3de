// One whole click of a solve command: a parse per field, four sweeps, one
// format, through a window stand-in that only holds texts.
#include "Explanation.h"
#include "SolveCommands.h"
#include "Window.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

class TTextWindow final : public TWindowPort {
public:
    std::array<std::string, EditCount + 1> edits;  // by number; [0] unused
    std::array<bool, CheckBoxCount + 1> ticks{};
    std::string caption;

    std::string EditText(int edit) const override { return edits[static_cast<std::size_t>(edit)]; }
    void SetEditText(int edit, std::string_view text) override { edits[static_cast<std::size_t>(edit)] = text; }
    bool IsChecked(int checkBox) const override { return ticks[static_cast<std::size_t>(checkBox)]; }
    void SetChecked(int checkBox, bool checked) override { ticks[static_cast<std::size_t>(checkBox)] = checked; }
    void SetResultCaption(std::string_view text) override { caption = text; }
};

// 2 kg of air at 300 K in 1,5 m³, heated by 10 K at constant pressure.
TTextWindow AirProblem()
{
    TTextWindow window;
    for (std::size_t i = 1; i < window.edits.size(); ++i) {
        window.edits[i] = "0";
    }
    window.edits[1] = "2";
    window.edits[2] = "0,029";
    window.edits[6] = "300";
    window.edits[5] = "1,5";
    window.edits[17] = "10";
    window.ticks[PressureConstantBox] = true;
    return window;
}

void WholeMassCommand(benchmark::State& state)
{
    TTextWindow window = AirProblem();
    const TSolveCommand& command = SolveCommandOf(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunSolveCommand(command, window, U','));
        benchmark::DoNotOptimize(window.caption.data());
    }
}
BENCHMARK(WholeMassCommand);

void ExplainMassCommand(benchmark::State& state)
{
    TTextWindow window = AirProblem();
    const TSolveInputs inputs = RunSolveCommand(SolveCommandOf(1), window, U',');
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExplanationLines(Explain(inputs), U','));
    }
}
BENCHMARK(ExplainMassCommand);

}  // namespace
