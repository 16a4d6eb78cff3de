#include "SchoolSolver.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// What a chain to a value costs: first the assumptions it makes, so that a
// chain that assumes nothing is always preferred; then its steps; then the
// zeros it puts into formulas, so that of two chains as short a special
// case (ΔU = −A) is preferred to the general formula with a 0 in it
// (ΔU = Q − A).
struct TCost {
    int assumptions = 0;
    int steps = 0;
    int zeros = 0;

    friend constexpr bool operator<(const TCost& a, const TCost& b)
    {
        return std::tie(a.assumptions, a.steps, a.zeros) < std::tie(b.assumptions, b.steps, b.zeros);
    }
    friend constexpr TCost operator+(TCost a, TCost b)
    {
        return {a.assumptions + b.assumptions, a.steps + b.steps, a.zeros + b.zeros};
    }
};

constexpr TCost OneStep{0, 1, 0};
constexpr TCost OneAssumption{1, 0, 0};
constexpr TCost OneZero{0, 0, 1};

// What the rule's formula reads: its sources, and what the window's engine
// reads without requiring it known, which here must be known too.
template <typename TVisit>
void ForEachOperand(const TRule& rule, TVisit visit)
{
    for (const TQuantityList* list : {&rule.sources, &rule.alsoReads}) {
        for (const TQuantity q : *list) {
            visit(q);
        }
    }
}

// Both tables, in the order of preference.
template <typename TVisit>
void ForEachRule(TVisit visit)
{
    for (const std::span<const TRule> table : {Rules, SchoolRules}) {
        for (const TRule& rule : table) {
            visit(rule);
        }
    }
}

// A formula of the monatomic gas alone fits a gas whose i is 3 or not
// given.
bool FitsGas(const TRule& rule, const TKnownValues& given) noexcept
{
    return !rule.scope.monatomicOnly || !given.IsKnown(qDegreesOfFreedom) ||
           given.values[qDegreesOfFreedom] == AssumedDegreesOfFreedom;
}

bool Reads(const TRule& rule, TQuantity q)
{
    bool reads = false;
    ForEachOperand(rule, [&](TQuantity operand) { reads = reads || operand == q; });
    return reads;
}

// Whether the rule takes the gas as of a kind: it reads i, or it holds for a
// monatomic gas alone.
bool AssumesGas(const TRule& rule) { return rule.scope.monatomicOnly || Reads(rule, qDegreesOfFreedom); }

// A condition the problem rules out: its quantity is given and not 0, or
// the problem names another condition. Asking for it would not help.
bool RuledOut(TCondition condition, const TKnownValues& given) noexcept
{
    if (condition == TCondition::None || Holds(condition, given)) {
        return false;
    }
    const TQuantity zero = InfoOf(condition).zero;
    return given.IsKnown(zero) ||
           std::any_of(ConditionTable.begin(), ConditionTable.end(),
                       [&](const TConditionInfo& other) { return Holds(other.condition, given); });
}

TNearestRule NearestRule(TQuantity wanted, const TKnownValues& given, const TKnownValues& reached)
{
    // The fewer things a rule lacks (an operand, or the problem's
    // condition), the nearer; of two that lack as much, the one that assumes
    // nothing of the gas, then the one that uses more of what is known.
    using TNearness = std::tuple<std::size_t, bool, int>;
    TNearestRule nearest;
    std::optional<TNearness> nearness;
    ForEachRule([&](const TRule& rule) {
        if (rule.target != wanted || !FitsGas(rule, given) || RuledOut(rule.scope.condition, given) ||
            RuledOut(rule.scope.alsoAssumes, given)) {
            return;
        }
        TNearestRule lack{&rule};
        int known = 0;
        ForEachOperand(rule, [&](TQuantity q) {
            if (reached.IsKnown(q)) {
                ++known;
            } else {
                lack.missing.push_back(q);
            }
        });
        for (const TCondition condition : {rule.scope.condition, rule.scope.alsoAssumes}) {
            if (!Holds(condition, given)) {
                lack.unmet = condition;
            }
        }
        const TNearness n{lack.missing.size() + (lack.unmet == TCondition::None ? 0 : 1),
                          !given.IsKnown(qDegreesOfFreedom) && AssumesGas(rule), -known};
        if (!nearness || n < *nearness) {
            nearness = n;
            nearest = std::move(lack);
        }
    });
    return nearest;
}

// The firings the wanted value depended on, in the order they fired: each
// derived value has one firing, and the walk back from the wanted one ends
// at what was given.
std::vector<TRuleFiring> StepsTo(TQuantity wanted, const TSweepRecord& record)
{
    std::array<std::optional<std::size_t>, QuantityCount> firedFor{};
    for (std::size_t f = 0; f < record.firings.size(); ++f) {
        firedFor[record.firings[f].rule->target] = f;
    }
    std::vector<bool> needed(record.firings.size());
    std::vector<TQuantity> open{wanted};
    while (!open.empty()) {
        const std::optional<std::size_t> f = firedFor[open.back()];
        open.pop_back();
        if (f && !needed[*f]) {
            needed[*f] = true;
            ForEachOperand(*record.firings[*f].rule, [&](TQuantity q) { open.push_back(q); });
        }
    }
    std::vector<TRuleFiring> steps;
    for (std::size_t f = 0; f < record.firings.size(); ++f) {
        if (needed[f]) {
            steps.push_back(record.firings[f]);
        }
    }
    return steps;
}

}  // namespace

bool Holds(TCondition condition, const TKnownValues& given) noexcept
{
    if (condition == TCondition::None) {
        return true;
    }
    const TQuantity zero = InfoOf(condition).zero;
    return given.IsKnown(zero) && given.values[zero] == 0.0;
}

bool HoldsFor(const TRule& rule, const TKnownValues& given) noexcept
{
    return FitsGas(rule, given) && Holds(rule.scope.condition, given) && Holds(rule.scope.alsoAssumes, given);
}

TSchoolChain SolveBySchoolFormulas(const TKnownValues& given, TQuantity wanted)
{
    // The conditions are the problem's, read from what it gives: a 0 the
    // chain derives says nothing of the process between the states.
    std::vector<const TRule*> rules;
    ForEachRule([&](const TRule& rule) {
        if (HoldsFor(rule, given)) {
            rules.push_back(&rule);
        }
    });

    TKnownValues known = given;
    std::array<TCost, QuantityCount> cost{};
    const bool assumingI = !given.IsKnown(qDegreesOfFreedom);
    if (assumingI) {
        known.Set(qDegreesOfFreedom, AssumedDegreesOfFreedom);
        cost[qDegreesOfFreedom] = OneAssumption;
    }
    TSweepRecord record;
    TSweepRecorder recorder(record);
    std::vector<bool> setAside(rules.size());
    while (!known.IsKnown(wanted)) {
        std::optional<std::size_t> best;
        TCost bestCost;
        for (std::size_t r = 0; r < rules.size(); ++r) {
            const TRule& rule = *rules[r];
            if (setAside[r] || known.IsKnown(rule.target)) {
                continue;
            }
            bool ready = true;
            TCost c = OneStep + (rule.scope.monatomicOnly && assumingI ? OneAssumption : TCost{});
            ForEachOperand(rule, [&](TQuantity q) {
                ready = ready && known.IsKnown(q);
                c = c + cost[q] + (known.values[q] == 0.0 ? OneZero : TCost{});
            });
            if (ready && (!best || c < bestCost)) {
                best = r;
                bestCost = c;
            }
        }
        if (!best) {
            break;
        }
        try {
            FireRule(*rules[*best], known.values, recorder);
        } catch (const ArithmeticFault&) {
            setAside[*best] = true;
            continue;
        }
        known.known[rules[*best]->target] = true;
        cost[rules[*best]->target] = bestCost;
    }

    TSchoolChain chain;
    if (!known.IsKnown(wanted)) {
        chain.nearest = NearestRule(wanted, given, known);
        return chain;
    }
    chain.found = true;
    chain.value = known.values[wanted];
    chain.steps = StepsTo(wanted, record);
    chain.assumesMonatomic = assumingI && std::any_of(chain.steps.begin(), chain.steps.end(),
                                                      [](const TRuleFiring& f) { return AssumesGas(*f.rule); });
    return chain;
}
