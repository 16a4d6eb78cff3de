// The conditions a formula may hold under: a process that keeps one
// quantity of the gas as it was, or that exchanges no heat. Each holds when
// a quantity is known to be 0.
#pragma once

#include "Quantities.h"

#include <array>
#include <cstdint>

enum class TCondition : std::uint8_t {
    None,
    ConstantPressure,     // изобарный
    ConstantTemperature,  // изотермический
    ConstantVolume,       // изохорный
    Adiabatic,            // адиабатный
};

struct TConditionInfo {
    TCondition condition;
    TQuantity zero;    // the condition holds when this is known to be 0
    const char* text;  // as a solution writes it
};

// One row per condition but None, in the order of the enumeration.
inline constexpr auto ConditionTable = std::to_array<TConditionInfo>({
    {TCondition::ConstantPressure, qDeltaP, "p = const"},
    {TCondition::ConstantTemperature, qDeltaT, "T = const"},
    {TCondition::ConstantVolume, qDeltaV, "V = const"},
    {TCondition::Adiabatic, qHeat, "Q = 0"},
});

static_assert(
    [] {
        for (std::size_t i = 0; i < ConditionTable.size(); ++i) {
            if (static_cast<std::size_t>(ConditionTable[i].condition) != i + 1) {
                return false;
            }
        }
        return true;
    }(),
    "ConditionTable: one row per condition but None, in enumeration order");

// Not for None, which has no row.
constexpr const TConditionInfo& InfoOf(TCondition condition) noexcept
{
    return ConditionTable[static_cast<std::size_t>(condition) - 1];
}
