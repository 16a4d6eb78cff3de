#include "Explanation.h"

#include "NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// The quantities a rule's formula reads: its sources and any it reads
// without requiring them known.
std::vector<TQuantity> OperandsOf(const TRule& rule)
{
    std::vector<TQuantity> operands(rule.sources.begin(), rule.sources.end());
    operands.insert(operands.end(), rule.alsoReads.begin(), rule.alsoReads.end());
    return operands;
}

// By its symbol, or by its symbol in the first of two states (p₁ is p).
const TQuantityInfo* QuantityBySymbol(std::string_view symbol)
{
    for (const TQuantityInfo& info : QuantityTable) {
        if (symbol == info.symbol || (info.firstState != nullptr && symbol == info.firstState)) {
            return &info;
        }
    }
    return nullptr;
}

// A formula that compares two states names its target by the target's
// symbol in the first state, where it has one: p₁ = (p₂ · V₂) / V₁.
const char* TargetSymbol(const TRule& rule)
{
    const TQuantityInfo& target = InfoOf(rule.target);
    if (target.firstState != nullptr) {
        for (const TQuantity operand : OperandsOf(rule)) {
            if (InfoOf(operand).ofTwoStates) {
                return target.firstState;
            }
        }
    }
    return target.symbol;
}

const TConstantInfo* ConstantBySymbol(std::string_view symbol)
{
    for (const TConstantInfo& info : ConstantTable) {
        if (symbol == info.symbol) {
            return &info;
        }
    }
    return nullptr;
}

// " кг", or nothing for a pure number.
std::string UnitAfter(const char* unit) { return *unit == '\0' ? std::string() : std::string(" ") + unit; }

// "m = 2 кг"
std::string ValueWithUnit(TQuantity q, double value, char32_t decimalMark)
{
    return std::string(InfoOf(q).symbol) + " = " + FormatNumber(value, decimalMark) + UnitAfter(InfoOf(q).unit);
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : ", ") + item;
    }
    return out;
}

// A coefficient written in a formula, with the mark the numbers have.
std::string WithMark(std::string_view number, char32_t decimalMark)
{
    const TMarkText mark = MarkText(decimalMark);
    std::string out;
    for (const char c : number) {
        if (c == '.') {
            out += mark.View();
        } else {
            out += c;
        }
    }
    return out;
}

constexpr std::string_view Minus = "−";

// Calls `token` for each word of a formula (a symbol, a number or an
// operator, a unary minus too) and `gap` for the spaces and parentheses
// between them.
template <typename TToken, typename TGap>
void ForEachToken(std::string_view formula, TToken token, TGap gap)
{
    std::size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == ' ' || c == '(' || c == ')') {
            gap(c);
            ++i;
            continue;
        }
        std::size_t end = i;
        if (formula.substr(i).starts_with(Minus)) {
            end += Minus.size();
        } else {
            while (end < formula.size() && formula[end] != ' ' && formula[end] != '(' && formula[end] != ')') {
                ++end;
            }
        }
        token(formula.substr(i, end - i));
        i = end;
    }
}

// A ratio's symbol is a fraction, bracketed where it is an operand
// ("(p₂/p₁) − 1"); its number is not: "1,25 − 1".
std::string WithoutRatioBrackets(std::string formula)
{
    for (const TQuantityInfo& info : QuantityTable) {
        if (std::string_view(info.symbol).find('/') == std::string_view::npos) {
            continue;
        }
        const std::string bracketed = std::string("(") + info.symbol + ")";
        for (std::size_t at = formula.find(bracketed); at != std::string::npos; at = formula.find(bracketed, at)) {
            formula.replace(at, bracketed.size(), info.symbol);
        }
    }
    return formula;
}

// What a step writes of a formula: a number alone is the value ("A = 0 Дж"),
// a lone operand is written once with its value ("A = Q = 500 Дж"), an
// operation with its numbers put in too.
enum class TFormulaShape { Number, Operand, Operation };

TFormulaShape ShapeOf(std::string_view formula)
{
    int tokens = 0;
    bool gaps = false;
    ForEachToken(
        formula, [&](std::string_view) { ++tokens; }, [&](char) { gaps = true; });
    if (tokens > 1 || gaps) {
        return TFormulaShape::Operation;
    }
    return formula[0] >= '0' && formula[0] <= '9' ? TFormulaShape::Number : TFormulaShape::Operand;
}

// Rewrites each token of a formula: symbols of quantities and constants
// through `value`, numbers with the decimal mark, the rest as it stands.
template <typename TValueOf>
std::string Rewrite(std::string_view formula, char32_t decimalMark, TValueOf value)
{
    std::string out;
    ForEachToken(
        formula,
        [&](std::string_view token) {
            if (token[0] >= '0' && token[0] <= '9') {
                out += WithMark(token, decimalMark);
            } else {
                out += value(token);
            }
        },
        [&](char gap) { out += gap; });
    return out;
}

// A number put into a formula; a negative one in parentheses, as on paper.
std::string Substituted(double value, char32_t decimalMark)
{
    const std::string text = FormatNumber(value, decimalMark);
    return std::signbit(value) ? "(" + text + ")" : text;
}

// The rules that could have set the shown quantity: its group, and the
// command's own last step when that computes it.
std::vector<const TRule*> RulesFor(const TSolveCommand& command)
{
    std::vector<const TRule*> rules;
    const TQuantity shown = command.shownQuantity;
    if (const int group = GroupIdOf(shown); group != 0) {
        for (const TRule& rule : GroupById(group).rules) {
            rules.push_back(&rule);
        }
    }
    if (command.lastStep != nullptr && command.lastStep->target == shown) {
        rules.push_back(command.lastStep);
    }
    return rules;
}

// What a rule still lacked after the run.
struct TLack {
    std::vector<TQuantity> values;
    bool pressureTick;

    std::size_t Count() const noexcept { return values.size() + (pressureTick ? 1 : 0); }
};

TLack LackOf(const TRule& rule, const TSolveInputs& inputs, const TQuantityValues& finalValues)
{
    TLack lack{{}, rule.scope.condition == TCondition::ConstantPressure && !inputs.constantPressure};
    for (const TQuantity source : rule.sources) {
        if (IsUnknown(finalValues[source])) {
            lack.values.push_back(source);
        }
    }
    return lack;
}

void ExplainUnknown(TExplanation& explanation, const TSolveInputs& inputs, const TSweepRecord& record,
                    const TQuantityValues& finalValues)
{
    // The nearest rule is the one with the fewest things left to add, a
    // value or the p=coust tick each counting one; a value the formula only
    // reads (R48's V) is not required and never counts. Of rules that lack
    // as much, the first in group order is taken: the order the sweeps try
    // them in, and the one a reader of the rule table meets first.
    std::optional<TLack> nearestLack;
    for (const TRule* rule : RulesFor(*inputs.command)) {
        TLack lack = LackOf(*rule, inputs, finalValues);
        if (!nearestLack || lack.Count() < nearestLack->Count()) {
            explanation.nearest = rule;
            nearestLack = std::move(lack);
        }
    }
    if (!nearestLack) {
        return;
    }
    explanation.missing = nearestLack->values;
    explanation.pressureTickMissing = nearestLack->pressureTick;
    explanation.nearestGaveZero =
        std::any_of(record.firings.begin(), record.firings.end(),
                    [&](const TRuleFiring& firing) { return firing.rule == explanation.nearest; });
    if (explanation.nearestGaveZero) {
        for (const TQuantity q : explanation.nearest->alsoReads) {
            if (IsUnknown(finalValues[q])) {
                explanation.readAsZero.push_back(q);
            }
        }
    }
}

// "масса m, отметка «p=coust»"
std::string MissingList(const TExplanation& explanation)
{
    std::vector<std::string> items;
    for (const TQuantity q : explanation.missing) {
        items.push_back(NameAndSymbol(q));
    }
    if (explanation.pressureTickMissing) {
        items.emplace_back("отметка «p=coust»");
    }
    return Joined(items);
}

}  // namespace

std::string NameAndSymbol(TQuantity q) { return std::string(InfoOf(q).name) + " " + InfoOf(q).symbol; }

std::string FormulaLine(const TRule& rule, char32_t decimalMark)
{
    return std::string(TargetSymbol(rule)) + " = " +
           Rewrite(rule.formulaText, decimalMark, [](std::string_view token) { return std::string(token); });
}

std::string StepLine(std::size_t number, const TRuleFiring& firing, char32_t decimalMark)
{
    const TRule& rule = *firing.rule;
    std::string line = std::to_string(number) + ". " + InfoOf(rule.target).name + " " + FormulaLine(rule, decimalMark);
    const TFormulaShape shape = ShapeOf(rule.formulaText);
    if (shape == TFormulaShape::Operation) {
        line += " = ";
        line += Rewrite(WithoutRatioBrackets(rule.formulaText), decimalMark, [&](std::string_view token) {
            if (const TQuantityInfo* info = QuantityBySymbol(token)) {
                return Substituted(firing.before[info->quantity], decimalMark);
            }
            if (const TConstantInfo* info = ConstantBySymbol(token)) {
                return FormatNumber(RoundToDouble(info->value), decimalMark);
            }
            return std::string(token);
        });
    }
    if (shape != TFormulaShape::Number) {
        line += " = " + FormatNumber(firing.result, decimalMark);
    }
    return line + UnitAfter(InfoOf(rule.target).unit);
}

std::vector<const TConstantInfo*> ConstantsUsed(const std::vector<TRuleFiring>& steps)
{
    std::array<bool, ConstantTable.size()> used{};
    for (const TRuleFiring& firing : steps) {
        ForEachToken(
            firing.rule->formulaText,
            [&](std::string_view token) {
                if (const TConstantInfo* info = ConstantBySymbol(token)) {
                    used[static_cast<std::size_t>(info - ConstantTable.data())] = true;
                }
            },
            [](char) {});
    }
    std::vector<const TConstantInfo*> constants;
    for (std::size_t i = 0; i < ConstantTable.size(); ++i) {
        if (used[i]) {
            constants.push_back(&ConstantTable[i]);
        }
    }
    return constants;
}

std::string ConstantLine(const TConstantInfo& constant, char32_t decimalMark)
{
    return std::string(constant.symbol) + " = " + FormatNumber(RoundToDouble(constant.value), decimalMark) +
           UnitAfter(constant.unit);
}

TExplanation ExplainRecord(const TSolveInputs& inputs, const TSweepRecord& record, const TQuantityValues& finalValues)
{
    const TQuantity shown = inputs.command->shownQuantity;
    TExplanation explanation{.kind = TExplanation::TKind::Derived, .shown = shown, .shownValue = finalValues[shown]};

    if (!IsUnknown(inputs.given[shown])) {
        explanation.kind = TExplanation::TKind::Given;
        return explanation;
    }
    if (IsUnknown(finalValues[shown])) {
        explanation.kind = TExplanation::TKind::Unknown;
        ExplainUnknown(explanation, inputs, record, finalValues);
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
        explanation.constantPressureUsed =
            explanation.constantPressureUsed || firing->rule->scope.condition == TCondition::ConstantPressure;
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
    // The steps are worked out again when asked for, after plug-ins loaded
    // since the click may have changed the unit's mode: they must come to the
    // digits the sentence shows.
    ResetArithmeticMode();
    TSweepRecord record;
    const TQuantityValues values = Solve(inputs, record);
    return ExplainRecord(inputs, record, values);
}

std::vector<std::string> ExplanationLines(const TExplanation& explanation, char32_t decimalMark)
{
    std::vector<std::string> lines;
    const std::string answer = "Ответ: " + NameAndSymbol(explanation.shown);
    switch (explanation.kind) {
    case TExplanation::TKind::Given:
        lines.push_back("Ответ: " + std::string(InfoOf(explanation.shown).name) + " " +
                        ValueWithUnit(explanation.shown, explanation.shownValue, decimalMark) +
                        " — введено вами, не вычислено.");
        break;
    case TExplanation::TKind::Unknown: {
        lines.push_back(answer + " — не найдено (0 в ответе значит «не найдено»).");
        if (explanation.nearest == nullptr) {
            break;
        }
        const std::string formula = FormulaLine(*explanation.nearest, decimalMark);
        if (const std::string missing = MissingList(explanation); !missing.empty()) {
            lines.push_back("Не хватает: " + missing + " — для формулы " + formula + ".");
        } else if (!explanation.nearestGaveZero) {
            lines.push_back("Для формулы " + formula +
                            " всего хватает, но нужные величины нашлись слишком поздно: программа проходит по "
                            "формулам только четыре раза.");
        } else if (!explanation.readAsZero.empty()) {
            std::vector<std::string> zeros;
            for (const TQuantity q : explanation.readAsZero) {
                zeros.push_back(NameAndSymbol(q) + " = 0");
            }
            lines.push_back("Формула " + formula + " дала 0: в ней " + Joined(zeros) + ".");
        } else {
            lines.push_back("Формула " + formula + " дала 0: число получилось слишком маленьким.");
        }
        break;
    }
    case TExplanation::TKind::Derived: {
        std::vector<std::string> given;
        for (const auto& [q, value] : explanation.givenUsed) {
            given.push_back(ValueWithUnit(q, value, decimalMark));
        }
        if (explanation.constantPressureUsed) {
            given.emplace_back("p = const");
        }
        lines.push_back("Дано: " + Joined(given));
        for (std::size_t i = 0; i < explanation.chain.size(); ++i) {
            lines.push_back(StepLine(i + 1, explanation.chain[i], decimalMark));
        }
        lines.push_back(answer + " = " + FormatNumber(explanation.shownValue, decimalMark) +
                        UnitAfter(InfoOf(explanation.shown).unit));
        std::vector<std::string> constants;
        for (const TConstantInfo* info : ConstantsUsed(explanation.chain)) {
            constants.push_back(ConstantLine(*info, decimalMark));
        }
        if (!constants.empty()) {
            lines.push_back("Постоянные: " + Joined(constants));
        }
        break;
    }
    }
    return lines;
}

std::vector<std::string> ExplanationInShort(const TExplanation& explanation, char32_t decimalMark)
{
    switch (explanation.kind) {
    case TExplanation::TKind::Given:
        return {"введено: " + ValueWithUnit(explanation.shown, explanation.shownValue, decimalMark)};
    case TExplanation::TKind::Unknown: {
        const std::string missing = explanation.nearest == nullptr ? std::string() : MissingList(explanation);
        if (!missing.empty()) {
            return {"не найдено — не хватает: " + missing};
        }
        if (explanation.nearest != nullptr && explanation.nearestGaveZero) {
            return {"не найдено — формула " + FormulaLine(*explanation.nearest, decimalMark) + " дала 0"};
        }
        return {"не найдено"};
    }
    case TExplanation::TKind::Derived:
        break;
    }
    std::vector<std::string> lines;
    for (const TRuleFiring& firing : explanation.chain) {
        lines.push_back(FormulaLine(*firing.rule, decimalMark));
    }
    return lines;
}
