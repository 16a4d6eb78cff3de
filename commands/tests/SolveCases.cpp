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

// What "*" and "markers" stand for in the JSON.
std::vector<int> Every(int count)
{
    std::vector<int> every;
    for (int n = 1; n <= count; ++n) {
        every.push_back(n);
    }
    return every;
}

std::vector<int> Markers()
{
    std::vector<int> markers;
    for (const TMarkerPair& pair : MarkerPairs) {
        markers.push_back(pair.checkBox);
    }
    return markers;
}

}  // namespace

const std::vector<TFirstStepCase>& FirstStepCases()
{
    static const std::vector<TFirstStepCase> cases{
#include "FirstStepCases.inc"
    };
    return cases;
}
