#include "Tables.h"

#include "Text.h"

#include <stdexcept>
#include <vector>

using ProblemText::Key;
using ProblemText::TCase;

namespace {

std::vector<std::string_view> SpellingsOf(const char* spellings)
{
    std::vector<std::string_view> all;
    std::string_view rest = spellings;
    for (std::size_t bar = rest.find('|'); bar != std::string_view::npos; bar = rest.find('|')) {
        all.push_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    all.push_back(rest);
    return all;
}

bool Spells(const char* spellings, const std::u32string& key, TCase letterCase)
{
    for (const std::string_view spelling : SpellingsOf(spellings)) {
        if (Key(spelling, letterCase) == key) {
            return true;
        }
    }
    return false;
}

std::optional<TSymbol> FindPlainSymbol(const std::u32string& key)
{
    for (const TQuantityInfo& info : QuantityTable) {
        if (Key(info.symbol, TCase::Kept) == key) {
            return TSymbol{info.quantity, info.unit, nullptr, false};
        }
        if (info.firstState != nullptr && Key(info.firstState, TCase::Kept) == key) {
            return TSymbol{info.quantity, info.unit, nullptr, false, true};
        }
    }
    for (const TSymbolRow& row : SymbolTable) {
        if (Spells(row.spellings, key, TCase::Kept)) {
            return TSymbol{row.quantity, row.measures != nullptr ? row.measures : InfoOf(row.quantity).unit,
                           row.bareUnit, row.squared, row.firstState};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view FirstSpelling(const char* spellings) noexcept
{
    const std::string_view all = spellings;
    return all.substr(0, all.find('|'));
}

std::optional<TUnitUse> FindUnit(std::string_view typed)
{
    const std::u32string key = Key(typed, TCase::Kept);
    for (const TUnit& unit : UnitTable) {
        if (Spells(unit.spellings, key, TCase::Kept)) {
            return TUnitUse{&unit, nullptr};
        }
    }
    for (const TUnit& unit : UnitTable) {
        if (!unit.takesPrefixes) {
            continue;
        }
        for (const TPrefix& prefix : PrefixTable) {
            for (const std::string_view prefixSpelling : SpellingsOf(prefix.spellings)) {
                const std::u32string prefixKey = Key(prefixSpelling, TCase::Kept);
                if (key.starts_with(prefixKey) && Spells(unit.spellings, key.substr(prefixKey.size()), TCase::Kept)) {
                    return TUnitUse{&unit, &prefix};
                }
            }
        }
    }
    return std::nullopt;
}

const TUnit& SiUnitOf(std::string_view measures)
{
    for (const TUnit& unit : UnitTable) {
        if (unit.measures == measures && FirstSpelling(unit.spellings) == measures) {
            return unit;
        }
    }
    throw std::out_of_range("no SI unit of " + std::string(measures));
}

const TUnitKind& UnitKindOf(std::string_view measures)
{
    for (const TUnitKind& kind : UnitKindTable) {
        if (kind.measures == measures) {
            return kind;
        }
    }
    throw std::out_of_range("no kind of unit " + std::string(measures));
}

TDecimal FactorOf(const TUnitUse& use)
{
    const TDecimal factor = TDecimal::FromText(use.unit->factor);
    return use.prefix == nullptr ? factor : factor * TDecimal(false, "1", use.prefix->exponent);
}

TDecimal OffsetOf(const TUnitUse& use) { return TDecimal::FromText(use.unit->offset); }

std::string UnitText(const TUnitUse& use)
{
    return std::string(use.prefix == nullptr ? "" : FirstSpelling(use.prefix->spellings)) +
           std::string(FirstSpelling(use.unit->spellings));
}

std::string UnitsOfKind(std::string_view measures)
{
    std::vector<std::string> units;
    for (const TUnit& unit : UnitTable) {
        if (unit.measures == measures) {
            units.emplace_back(FirstSpelling(unit.spellings));
        }
    }
    return ProblemText::ListWithOr(units);
}

std::optional<TSymbol> FindSymbol(std::string_view typed)
{
    const std::u32string key = Key(typed, TCase::Kept);
    if (std::optional<TSymbol> symbol = FindPlainSymbol(key)) {
        return symbol;
    }
    // A change: the quantity whose symbol is Δ and the symbol of the base.
    for (const std::string_view change : SpellingsOf(ChangeSpellings)) {
        const std::u32string changeKey = Key(change, TCase::Kept);
        if (key.size() <= changeKey.size() || !key.starts_with(changeKey)) {
            continue;
        }
        const std::optional<TSymbol> base = FindPlainSymbol(key.substr(changeKey.size()));
        if (!base) {
            continue;
        }
        const std::string changed = std::string(FirstSpelling(ChangeSpellings)) + InfoOf(base->quantity).symbol;
        for (const TQuantityInfo& info : QuantityTable) {
            if (info.symbol == changed) {
                return TSymbol{info.quantity, info.unit, base->bareUnit, false};
            }
        }
    }
    return std::nullopt;
}

const char* SymbolAsNamed(TQuantity q, bool firstState) noexcept
{
    return firstState && InfoOf(q).firstState != nullptr ? InfoOf(q).firstState : InfoOf(q).symbol;
}

bool IsChange(TQuantity q) noexcept
{
    return std::string_view(InfoOf(q).symbol).starts_with(FirstSpelling(ChangeSpellings));
}

std::string KnownSymbols()
{
    std::vector<std::string> symbols;
    symbols.reserve(QuantityTable.size() + SymbolTable.size());
    for (const TQuantityInfo& info : QuantityTable) {
        symbols.emplace_back(info.symbol);
    }
    for (const TSymbolRow& row : SymbolTable) {
        if (row.measures != nullptr || row.bareUnit != nullptr || row.squared) {
            symbols.emplace_back(FirstSpelling(row.spellings));
        }
    }
    return ProblemText::ListWithOr(symbols);
}

const TGas* FindGas(std::string_view typed)
{
    // A formula's case is its meaning (Co is not CO), a name's is not.
    const std::u32string word = Key(typed, TCase::Ignored);
    const std::u32string formula = Key(typed, TCase::Kept);
    for (const TGas& gas : GasTable) {
        if (Key(gas.name, TCase::Ignored) == word ||
            (*gas.formula != '\0' && Key(gas.formula, TCase::Kept) == formula)) {
            return &gas;
        }
    }
    return nullptr;
}

std::optional<TGasKind> FindGasKind(std::string_view typed)
{
    const std::u32string key = Key(typed, TCase::Ignored);
    for (const TGasKindInfo& info : GasKindTable) {
        if (Key(info.name, TCase::Ignored) == key) {
            return info.kind;
        }
    }
    return std::nullopt;
}

std::string KnownGases()
{
    std::vector<std::string> names;
    names.reserve(GasTable.size() + GasKindTable.size());
    for (const TGas& gas : GasTable) {
        names.emplace_back(gas.name);
    }
    for (const TGasKindInfo& info : GasKindTable) {
        names.emplace_back(info.name);
    }
    return ProblemText::ListWithOr(names);
}

std::optional<TCondition> FindProcess(std::string_view typed)
{
    std::u32string key = Key(typed, TCase::Ignored);
    const std::u32string word = Key(ProcessWord, TCase::Ignored);
    if (key.size() > word.size() && key.starts_with(word)) {
        key.erase(0, word.size());
    } else if (key.size() > word.size() && key.ends_with(word)) {
        key.erase(key.size() - word.size());
    }
    for (const TProcess& process : ProcessTable) {
        if (Spells(process.spellings, key, TCase::Ignored)) {
            return process.condition;
        }
    }
    return std::nullopt;
}

std::optional<TQuantity> HeldBy(TCondition condition) noexcept
{
    for (const THeldConstant& held : HeldConstantTable) {
        if (held.condition == condition && condition != TCondition::None) {
            return held.quantity;
        }
    }
    return std::nullopt;
}

std::string KnownProcesses()
{
    std::vector<std::string> names;
    names.reserve(ProcessTable.size());
    for (const TProcess& process : ProcessTable) {
        names.emplace_back(FirstSpelling(process.spellings));
    }
    return ProblemText::ListWithOr(names);
}
