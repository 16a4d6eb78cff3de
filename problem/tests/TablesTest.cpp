// The reader's tables agree with the quantity table and with each other:
// every spelling reads back as its own row.
#include "Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SpellingsOf(const char* cell)
{
    std::vector<std::string> all;
    std::string rest = cell;
    for (std::size_t bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|')) {
        all.push_back(rest.substr(0, bar));
        rest.erase(0, bar + 1);
    }
    all.push_back(rest);
    return all;
}

}  // namespace

// A quantity with a unit, and the speed v, can be written in SI and named in
// a message; a unit's kind is one of those.
TEST(UnitTable, EveryKindHasItsSiUnitAndAName)
{
    std::vector<std::string> kinds;
    for (const TQuantityInfo& info : QuantityTable) {
        if (*info.unit != '\0') {
            kinds.emplace_back(info.unit);
        }
    }
    for (const TSymbolRow& row : SymbolTable) {
        if (row.measures != nullptr) {
            kinds.emplace_back(row.measures);
        }
    }
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_NO_THROW(SiUnitOf(kind));
        EXPECT_EQ(FactorOf({&SiUnitOf(kind)}), TDecimal::FromText("1"));
        EXPECT_TRUE(OffsetOf({&SiUnitOf(kind)}).IsZero());
        EXPECT_NO_THROW(UnitKindOf(kind));
    }
    for (const TUnit& unit : UnitTable) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), unit.measures), kinds.end()) << unit.spellings;
    }
    EXPECT_THROW(SiUnitOf("м"), std::out_of_range);
}

// No spelling of a unit, with or without a prefix, is taken for another unit
// of a different value.
TEST(UnitTable, EverySpellingReadsAsItsOwnUnit)
{
    for (const TUnit& unit : UnitTable) {
        for (const std::string& spelling : SpellingsOf(unit.spellings)) {
            EXPECT_EQ(FindUnit(spelling), (TUnitUse{&unit, nullptr})) << spelling;
            if (!unit.takesPrefixes) {
                continue;
            }
            for (const TPrefix& prefix : PrefixTable) {
                for (const std::string& prefixSpelling : SpellingsOf(prefix.spellings)) {
                    const std::string text = prefixSpelling + spelling;
                    const std::optional<TUnitUse> found = FindUnit(text);
                    ASSERT_TRUE(found) << text;
                    EXPECT_EQ(found->unit->measures, std::string_view(unit.measures)) << text;
                    EXPECT_EQ(FactorOf(*found), FactorOf({&unit, &prefix})) << text;
                }
            }
        }
    }
}

TEST(UnitTable, KindsListTheirUnits)
{
    EXPECT_EQ(UnitsOfKind("кг/м³"), "кг/м³, г/см³ или г/л");
    EXPECT_EQ(UnitsOfKind("К"), "К или °C");
    EXPECT_EQ(UnitsOfKind("моль"), "моль");
    EXPECT_EQ(UnitText({&SiUnitOf("Па"), &PrefixTable[3]}), "МПа");
}

TEST(SymbolTable, EverySpellingReadsAsItsQuantity)
{
    for (const TQuantityInfo& info : QuantityTable) {
        const std::optional<TSymbol> symbol = FindSymbol(info.symbol);
        ASSERT_TRUE(symbol) << info.symbol;
        EXPECT_EQ(symbol->quantity, info.quantity) << info.symbol;
        EXPECT_STREQ(symbol->measures, info.unit);
        EXPECT_FALSE(symbol->squared);
    }
    for (const TSymbolRow& row : SymbolTable) {
        for (const std::string& spelling : SpellingsOf(row.spellings)) {
            const std::optional<TSymbol> symbol = FindSymbol(spelling);
            ASSERT_TRUE(symbol) << spelling;
            EXPECT_EQ(symbol->quantity, row.quantity) << spelling;
            EXPECT_EQ(symbol->squared, row.squared) << spelling;
        }
    }
}

// The changes are QuantityTable's Δ symbols, in every spelling of Δ, and
// only those.
TEST(SymbolTable, ChangesAreTheDeltaQuantities)
{
    EXPECT_TRUE(IsChange(qDeltaT));
    EXPECT_FALSE(IsChange(qTemperature));
    for (const char* typed : {"dT", "дельта T", "delta T", "∆T", "Δt", "dt"}) {
        ASSERT_TRUE(FindSymbol(typed)) << typed;
        EXPECT_EQ(FindSymbol(typed)->quantity, qDeltaT) << typed;
    }
    EXPECT_STREQ(FindSymbol("Δt")->bareUnit, "°C");
    EXPECT_EQ(FindSymbol("dV")->quantity, qDeltaV);
    EXPECT_EQ(FindSymbol("дельтаU")->quantity, qDeltaU);
    EXPECT_EQ(FindSymbol("dp")->quantity, qDeltaP);
    for (const char* typed : {"dm", "d", "ΔΔT", "dv", "Δp₂"}) {
        EXPECT_FALSE(FindSymbol(typed)) << typed;
    }
}

TEST(GasTable, EveryGasByNameAndFormula)
{
    for (const TGas& gas : GasTable) {
        EXPECT_EQ(FindGas(gas.name), &gas) << gas.name;
        if (*gas.formula != '\0') {
            EXPECT_EQ(FindGas(gas.formula), &gas) << gas.formula;
        }
        const TDecimal molarMass = TDecimal::FromText(gas.molarMass);
        EXPECT_GT(molarMass.Magnitude(), -4) << gas.name;
        EXPECT_LT(molarMass.Magnitude(), -1) << gas.name;
    }
    for (const TGasKindInfo& info : GasKindTable) {
        EXPECT_STREQ(InfoOf(info.kind).name, info.name);
        EXPECT_EQ(FindGasKind(info.name), info.kind);
        EXPECT_FALSE(FindGas(info.name));
    }
}

TEST(GasTable, NamesInAnyCaseFormulasAsWritten)
{
    EXPECT_EQ(FindGas("КИСЛОРОД"), FindGas("кислород"));
    EXPECT_EQ(FindGas("Углекислый  газ"), FindGas("CO₂"));
    EXPECT_EQ(FindGas("CO2"), FindGas("CO₂"));
    EXPECT_EQ(FindGas("СО2"), FindGas("CO₂"));  // Cyrillic С and О
    EXPECT_EQ(FindGas("Н2О"), FindGas("H₂O"));  // Cyrillic Н and О
    EXPECT_EQ(FindGasKind("Одноатомный"), TGasKind::Monatomic);
    EXPECT_FALSE(FindGas("co2"));
    EXPECT_FALSE(FindGas("ксенон"));
    EXPECT_EQ(InfoOf(FindGas("воздух")->kind).degreesOfFreedom, 5);
    EXPECT_EQ(InfoOf(FindGas("аммиак")->kind).degreesOfFreedom, 6);
    EXPECT_EQ(InfoOf(FindGas("Ar")->kind).degreesOfFreedom, 3);
}
