#include "SolveCases.h"

#include "SolveCommands.h"
#include "Window.h"

#include <stdexcept>

std::vector<int> TSolveCase::Buttons() const
{
    if (button != 0) {
        return {button};
    }
    std::vector<int> all;
    for (const TSolveCommand& command : SolveCommands) {
        all.push_back(command.button);
    }
    return all;
}

std::string TSolveCase::Typed(std::string_view text, char32_t mark) const
{
    std::string typed(text);
    if (onlyMark != 0 || mark == U',') {
        return typed;
    }
    // The marks the cases run with are ASCII.
    for (char& c : typed) {
        if (c == ',') {
            c = static_cast<char>(mark);
        }
    }
    return typed;
}

std::string TSolveCase::FieldText(int edit, char32_t mark) const
{
    for (const auto& [number, text] : fields) {
        if (number == edit) {
            return Typed(text, mark);
        }
    }
    return Typed(others, mark);
}

const std::vector<TSolveCase>& SolveCases()
{
    static const std::vector<TSolveCase> cases{
#include "SolveCases.inc"
    };
    return cases;
}

const TSolveCase& SolveCaseNamed(std::string_view name)
{
    for (const TSolveCase& c : SolveCases()) {
        if (c.name == name) {
            return c;
        }
    }
    throw std::out_of_range("no solve case named " + std::string(name));
}

namespace {

// {0} stands for every number from 1 to count.
std::vector<int> Expanded(const std::vector<int>& numbers, std::size_t count)
{
    if (numbers != std::vector<int>{0}) {
        return numbers;
    }
    std::vector<int> every;
    for (int n = 1; n <= static_cast<int>(count); ++n) {
        every.push_back(n);
    }
    return every;
}

}  // namespace

std::vector<int> TFirstStepCase::TickedBoxes() const { return Expanded(ticks, CheckBoxCount); }

std::vector<int> TFirstStepCase::ZeroedEdits() const { return Expanded(zeroed, EditCount); }

const std::vector<TFirstStepCase>& FirstStepCases()
{
    static const std::vector<TFirstStepCase> cases{
#include "FirstStepCases.inc"
    };
    return cases;
}
