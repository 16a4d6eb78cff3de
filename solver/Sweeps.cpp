#include "Sweeps.h"

namespace {

constexpr TSolvePlan Plan(std::initializer_list<std::uint8_t> groups)
{
    TSolvePlan plan{};
    for (const std::uint8_t group : groups) {
        plan.groups[plan.length++] = group;
    }
    return plan;
}

constexpr TSolvePlan Standard = Plan({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

}  // namespace

// By button number, one sweep's group sequence each. Most plans leave out the
// group of U (G3) and move the group of the shown quantity to the end, so that
// it sees everything derived earlier in the same sweep.
// clang-format off
const std::array<TSolvePlan, 19> SolvePlans{{
    {},                                                             // no Button0
    Standard,                                                       // масса
    Plan({1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 8}),     // молярная масса
    Plan({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),     // относительная масса
    Plan({1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 4}),     // давление
    Plan({1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 5}),     // объем
    Plan({1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 7}),  // колличество вещества
    Plan({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 13}),     // температура
    Plan({1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 6}),     // концентрация
    Plan({1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 9}),     // масса одной частицы
    Plan({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 12}),     // число молекул
    Plan({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 14}),     // плотность
    Plan({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15}),     // энергия кинетическая средняя
    Plan({1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 10}),     // скорость в квадрате средняя
    Plan({1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 11}),     // энергетическая температура
    {},                                                             // первый шаг solves nothing
    Plan({1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 3, 2}),  // работа газа
    Plan({1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 2, 3}),  // внутренняя энергия
    Standard,                                                       // колличество теплоты
}};
// clang-format on

void TSweepRecorder::RuleFired(const TRule& rule, const TQuantityValues& before, double result)
{
    record_.firings.push_back({sweep_, &rule, before, result});
}

void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure)
{
    for (int sweep = 1; sweep <= SweepCount; ++sweep) {
        for (const std::uint8_t group : plan.Groups()) {
            ApplyGroup(RuleBase[group - 1u], values, constantPressure);
        }
    }
}

void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure, TSweepRecord& record)
{
    TSweepRecorder recorder(record);
    for (int sweep = 1; sweep <= SweepCount; ++sweep) {
        recorder.SetSweep(sweep);
        for (const std::uint8_t group : plan.Groups()) {
            ApplyGroup(RuleBase[group - 1u], values, constantPressure, &recorder);
        }
    }
}
