#include "Explanation.h"

#include "NumberText.h"

#include <algorithm>
#include <array>

namespace {

// The quantities a rule's formula reads. R48 reads V without requiring it;
// when V was unknown its result is zero and it never enters a chain, but when
// it does fire V is one of its operands.
std::vector<TQuantity> OperandsOf(const TRule& rule)
{
    std::vector<TQuantity> operands(rule.Sources().begin(), rule.Sources().end());
    if (rule.id == 48) {
        operands.push_back(qVolume);
    }
    return operands;
}

std::string Utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

const TQuantityInfo* QuantityBySymbol(std::string_view symbol)
{
    for (const TQuantityInfo& info : QuantityTable) {
        if (symbol == info.symbol) {
            return &info;
        }
    }
    return nullptr;
}

// A coefficient written in a formula, with the user's decimal mark.
std::string WithMark(std::string_view number, char32_t decimalMark)
{
    std::string out;
    for (const char c : number) {
        out += c == '.' ? Utf8(decimalMark) : std::string(1, c);
    }
    return out;
}

// Rewrites each token of a formula: symbols of quantities and constants
// through `value`, numbers with the decimal mark, the rest as it stands.
template <typename TValueOf>
std::string Rewrite(std::string_view formula, char32_t decimalMark, TValueOf value)
{
    std::string out;
    std::size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == ' ' || c == '(' || c == ')') {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < formula.size() && formula[end] != ' ' && formula[end] != '(' && formula[end] != ')') {
            ++end;
        }
        const std::string_view token = formula.substr(i, end - i);
        if (token[0] >= '0' && token[0] <= '9') {
            out += WithMark(token, decimalMark);
        } else {
            out += value(token);
        }
        i = end;
    }
    return out;
}

std::string FormulaLine(const TRuleFiring& firing, char32_t decimalMark, bool withNumbers)
{
    const TRule& rule = *firing.rule;
    const std::string_view formula = rule.formulaText;
    std::string line = std::string(InfoOf(rule.target).symbol) + " = " +
                       Rewrite(formula, decimalMark, [](std::string_view token) { return std::string(token); });
    if (!withNumbers) {
        return line;
    }
    line += " = ";
    line += Rewrite(formula, decimalMark, [&](std::string_view token) {
        if (const TQuantityInfo* info = QuantityBySymbol(token)) {
            return FormatNumber(firing.before[info->quantity], decimalMark);
        }
        if (token == "R") {
            return FormatNumber(RoundToDouble(GasConstant), decimalMark);
        }
        if (token == "k") {
            return FormatNumber(RoundToDouble(BoltzmannConstant), decimalMark);
        }
        if (token == "NA") {
            return FormatNumber(RoundToDouble(AvogadroNumber), decimalMark);
        }
        return std::string(token);
    });
    line += " = " + FormatNumber(firing.result, decimalMark);
    if (rule.id > 0) {
        line += "   (R" + std::to_string(rule.id) + ", проход " + std::to_string(firing.sweep) + ")";
    } else {
        line += "   (после проходов)";
    }
    return line;
}

std::string Named(TQuantity q)
{
    const TQuantityInfo& info = InfoOf(q);
    return std::string(info.caption) + " (" + info.symbol + ")";
}

// The rules that could have set the shown quantity: its group, or for the
// heat the command's own last step.
std::vector<const TRule*> RulesFor(TQuantity shown)
{
    std::vector<const TRule*> rules;
    for (const TRuleGroup& group : RuleBase) {
        if (group.target == shown) {
            for (const TRule& rule : group.rules) {
                rules.push_back(&rule);
            }
        }
    }
    return rules;
}

}  // namespace

TExplanation ExplainRecord(const TSolveInputs& inputs, const TSweepRecord& record, const TQuantityValues& finalValues)
{
    const TQuantity shown = inputs.command->shownQuantity;
    TExplanation explanation{TExplanation::TKind::Derived, shown, finalValues[shown], {}, {}, {}, false};

    if (!IsUnknown(inputs.given[shown])) {
        explanation.kind = TExplanation::TKind::Given;
        return explanation;
    }
    if (IsUnknown(finalValues[shown])) {
        explanation.kind = TExplanation::TKind::Unknown;
        std::array<bool, QuantityCount> missing{};
        std::vector<const TRule*> rules = RulesFor(shown);
        if (rules.empty()) {
            // Only the command's own last step targets Q: ΔU + A.
            missing[qDeltaU] = IsUnknown(finalValues[qDeltaU]);
            missing[qGasWork] = IsUnknown(finalValues[qGasWork]);
        }
        for (const TRule* rule : rules) {
            for (const TQuantity source : rule->Sources()) {
                missing[source] = missing[source] || IsUnknown(finalValues[source]);
            }
            explanation.pressureTickMissing =
                explanation.pressureTickMissing || (rule->needsConstantPressure && !inputs.constantPressure);
        }
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            if (missing[q]) {
                explanation.missing.push_back(static_cast<TQuantity>(q));
            }
        }
        return explanation;
    }

    // Walk back from the firing that set the shown value: each value is set
    // once, so a needed derived value has exactly one firing behind it.
    std::array<bool, QuantityCount> needed{};
    std::array<bool, QuantityCount> givenUsed{};
    needed[shown] = true;
    std::vector<TRuleFiring> chain;
    for (auto firing = record.firings.rbegin(); firing != record.firings.rend(); ++firing) {
        const TQuantity target = firing->rule->target;
        if (!needed[target] || IsUnknown(firing->result)) {
            continue;
        }
        needed[target] = false;
        chain.push_back(*firing);
        for (const TQuantity operand : OperandsOf(*firing->rule)) {
            if (IsUnknown(inputs.given[operand])) {
                needed[operand] = true;
            } else {
                givenUsed[operand] = true;
            }
        }
    }
    std::reverse(chain.begin(), chain.end());
    explanation.chain = std::move(chain);
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (givenUsed[q]) {
            explanation.givenUsed.emplace_back(static_cast<TQuantity>(q), inputs.given.values[q]);
        }
    }
    return explanation;
}

TExplanation Explain(const TSolveInputs& inputs)
{
    TSweepRecord record;
    const TQuantityValues values = Solve(inputs, &record);
    return ExplainRecord(inputs, record, values);
}

std::vector<std::string> ExplanationLines(const TExplanation& explanation, char32_t decimalMark)
{
    std::vector<std::string> lines;
    const TQuantityInfo& shown = InfoOf(explanation.shown);
    switch (explanation.kind) {
    case TExplanation::TKind::Given:
        lines.push_back("«" + std::string(shown.caption) + "» введено пользователем: " + shown.symbol + " = " +
                        FormatNumber(explanation.shownValue, decimalMark));
        break;
    case TExplanation::TKind::Unknown: {
        lines.push_back("«" + std::string(shown.caption) + "» не найдено.");
        std::string missing;
        for (const TQuantity q : explanation.missing) {
            missing += (missing.empty() ? "" : ", ") + Named(q);
        }
        if (!missing.empty()) {
            lines.push_back("Не хватает: " + missing + ".");
        }
        if (explanation.pressureTickMissing) {
            lines.push_back("Не отмечено «p=coust».");
        }
        break;
    }
    case TExplanation::TKind::Derived: {
        for (const TRuleFiring& firing : explanation.chain) {
            lines.push_back(FormulaLine(firing, decimalMark, true));
        }
        std::string given;
        for (const auto& [q, value] : explanation.givenUsed) {
            given +=
                (given.empty() ? "" : ", ") + std::string(InfoOf(q).symbol) + " = " + FormatNumber(value, decimalMark);
        }
        if (!given.empty()) {
            lines.push_back("Дано: " + given);
        }
        break;
    }
    }
    return lines;
}

std::vector<std::string> ExplanationFormulas(const TExplanation& explanation, char32_t decimalMark)
{
    if (explanation.kind != TExplanation::TKind::Derived) {
        return {ExplanationLines(explanation, decimalMark).front()};
    }
    std::vector<std::string> lines;
    for (const TRuleFiring& firing : explanation.chain) {
        lines.push_back(FormulaLine(firing, decimalMark, false));
    }
    return lines;
}
