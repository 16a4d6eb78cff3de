#include "SchoolForm.h"

#include "Explanation.h"
#include "Guide.h"
#include "NumberText.h"

#include <algorithm>

namespace {

std::string UnitAfter(std::string_view unit) { return unit.empty() ? std::string() : " " + std::string(unit); }

std::string Joined(const std::vector<std::string>& items, std::string_view separator)
{
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : std::string(separator)) + item;
    }
    return out;
}

// The unit of the SI value of what a given value measures: "кг", "м/с".
std::string_view SiUnitText(const TGivenValue& given) { return given.unit.unit->measures; }

bool IsSiUnit(const TUnitUse& use) { return use.prefix == nullptr && use.unit == &SiUnitOf(use.unit->measures); }

// How a given value became SI, or nothing when it was SI as written.
std::vector<std::string> SiLines(const TGivenValue& given, char32_t decimalMark)
{
    if (given.unit.unit == nullptr) {
        return {};  // a pure number
    }
    const auto text = [decimalMark](const TDecimal& value) { return DecimalText(value, decimalMark); };
    const std::string symbol = SymbolAsNamed(given.quantity, given.firstState);
    const std::string as = text(given.number) + " " + UnitText(given.unit);
    const TDecimal scaled = given.number * FactorOf(given.unit);
    std::vector<std::string> lines;
    if (given.squared) {
        // v: the speed first, then its square.
        if (!IsSiUnit(given.unit)) {
            lines.push_back(given.symbol + " = " + as + " = " + text(given.measured) + UnitAfter(SiUnitText(given)));
        }
        lines.push_back(symbol + " = " + given.symbol + " · " + given.symbol + " = " + text(given.measured) + " · " +
                        text(given.measured) + " = " + text(given.si) + UnitAfter(InfoOf(given.quantity).unit));
        return lines;
    }
    const TDecimal offset = OffsetOf(given.unit);
    if (!offset.IsZero() && !IsChange(given.quantity)) {
        // T = t + 273, as school books count.
        const std::string from = given.symbol != symbol ? given.symbol + " + " + text(offset) : as;
        lines.push_back(symbol + " = " + from + " = " + text(scaled) + " + " + text(offset) + " = " + text(given.si) +
                        UnitAfter(SiUnitText(given)));
        return lines;
    }
    if (!IsSiUnit(given.unit)) {
        lines.push_back(given.symbol + " = " + as + " = " + text(given.si) + UnitAfter(SiUnitText(given)));
    }
    return lines;
}

// Whether a step's formula reads q: M, the named gas's when no M is
// written; i, the kind's.
bool StepsRead(const std::vector<TRuleFiring>& steps, TQuantity q)
{
    return std::any_of(steps.begin(), steps.end(), [q](const TRuleFiring& firing) {
        const auto reads = [q](const TQuantityList& list) {
            return std::find(list.begin(), list.end(), q) != list.end();
        };
        return reads(firing.rule->sources) || reads(firing.rule->alsoReads);
    });
}

std::string GasMolarMassLine(const TGas& gas, char32_t decimalMark)
{
    return std::string(InfoOf(qMolarMass).symbol) + " = " +
           DecimalText(TDecimal::FromText(gas.molarMass), decimalMark) + UnitAfter(InfoOf(qMolarMass).unit) + " (" +
           gas.name + ")";
}

// "i = 5 (азот, двухатомный)", or for a kind named alone "i = 3 (одноатомный)".
std::string DegreesOfFreedomLine(const TProblem& problem)
{
    const TGasKindInfo& kind = InfoOf(*problem.gasKind);
    return std::string(InfoOf(qDegreesOfFreedom).symbol) + " = " + std::to_string(kind.degreesOfFreedom) + " (" +
           (problem.gas != nullptr ? std::string(problem.gas->name) + ", " : std::string()) + kind.name + ")";
}

// The condition a step relied on, where its formula holds only then:
// " (p = const)".
std::string ConditionAfter(const TRule& rule)
{
    for (const TCondition condition : {rule.scope.condition, rule.scope.alsoAssumes}) {
        if (condition != TCondition::None) {
            return std::string(" (") + InfoOf(condition).text + ")";
        }
    }
    return {};
}

// "T ≈ 385 К"; "=" where three figures are the value the window shows, which
// then needs no second, exact one.
std::string AnswerLine(const std::string& symbol, double value, std::string_view unit, char32_t decimalMark)
{
    const TDecimal shown = TDecimal::FromDouble(value).RoundedTo(15);
    const bool exact = shown == shown.RoundedTo(3);
    return symbol + (exact ? " = " : " ≈ ") + AnswerText(value, decimalMark) + UnitAfter(unit);
}

std::string NotFound(const TProblemSolution& solution, char32_t decimalMark)
{
    if (solution.nearest == nullptr) {
        return "нельзя найти: в программе нет формулы, по которой находят " + NameAndSymbol(solution.wanted);
    }
    std::vector<std::string> missing;
    for (const TQuantity q : solution.missing) {
        missing.push_back(NameAndSymbol(q));
    }
    if (solution.missingCondition != TCondition::None) {
        missing.push_back(std::string("условие ") + InfoOf(solution.missingCondition).text);
    }
    const std::string formula = FormulaLine(*solution.nearest, decimalMark);
    if (missing.empty()) {
        return "нельзя найти: формула " + formula + " не дала ответа";
    }
    return "нельзя найти: не хватает: " + Joined(missing, ", ") + " — для формулы " + formula;
}

}  // namespace

TSchoolForm WriteSchoolForm(const TProblem& problem, const TProblemSolution& solution, char32_t decimalMark)
{
    TSchoolForm form;
    form.given = problem.statements;
    for (const TGivenValue& given : problem.given) {
        for (std::string& line : SiLines(given, decimalMark)) {
            form.si.push_back(std::move(line));
        }
    }
    const bool gasMolarMassUsed = problem.gas != nullptr && problem.Given(qMolarMass) == nullptr &&
                                  (solution.fromGas || StepsRead(solution.steps, qMolarMass));
    if (gasMolarMassUsed) {
        form.constants.push_back(GasMolarMassLine(*problem.gas, decimalMark));
    }
    if (solution.assumesMonatomic) {
        form.constants.emplace_back("газ считаем одноатомным (i = 3)");
    } else if (problem.gasKind && problem.Given(qDegreesOfFreedom) == nullptr &&
               StepsRead(solution.steps, qDegreesOfFreedom)) {
        form.constants.push_back(DegreesOfFreedomLine(problem));
    }
    for (const TConstantInfo* constant : ConstantsUsed(solution.steps)) {
        form.constants.push_back(ConstantLine(*constant, decimalMark));
    }

    const TQuantity wanted = solution.wanted;
    const bool speed = problem.wanted.squared;
    const std::string symbol =
        speed ? problem.wanted.symbol : std::string(SymbolAsNamed(wanted, problem.wanted.firstState));
    const std::string unit = speed ? "м/с" : InfoOf(wanted).unit;
    form.wanted = symbol;

    for (std::size_t i = 0; i < solution.steps.size(); ++i) {
        form.steps.push_back(StepLine(i + 1, solution.steps[i], decimalMark) + ConditionAfter(*solution.steps[i].rule));
    }
    if (solution.fromGas) {
        form.steps.push_back(NameAndSymbol(wanted) + " газа «" + problem.gas->name +
                             "» = " + FormatNumber(solution.value, decimalMark) + UnitAfter(unit));
    }
    if (speed && solution.found) {
        const double square = solution.steps.back().result;
        form.steps.push_back(std::to_string(solution.steps.size() + 1) + ". средняя квадратичная скорость " + symbol +
                             " = √" + InfoOf(wanted).symbol + " = √" + FormatNumber(square, decimalMark) + " = " +
                             FormatNumber(solution.value, decimalMark) + UnitAfter(unit));
    }

    // Asked for as t: the temperature back in °C, as the student asked.
    std::string answerSymbol = symbol;
    double answer = solution.value;
    std::string answerUnit = unit;
    if (problem.wanted.alsoIn) {
        form.wanted = problem.wanted.symbol;
    }
    if (problem.wanted.alsoIn && solution.found) {
        const TUnitUse& in = *problem.wanted.alsoIn;
        const TDecimal offset = OffsetOf(in);
        answerSymbol = problem.wanted.symbol;
        answer = (TDecimal::FromDouble(solution.value) + -offset).ToDouble();
        answerUnit = UnitText(in);
        form.steps.push_back(std::to_string(form.steps.size() + 1) + ". температура по Цельсию " + answerSymbol +
                             " = " + symbol + " − " + DecimalText(offset, decimalMark) + " = " +
                             FormatNumber(solution.value, decimalMark) + " − " + DecimalText(offset, decimalMark) +
                             " = " + FormatNumber(answer, decimalMark) + UnitAfter(answerUnit));
    }

    if (solution.found) {
        form.answer = AnswerLine(answerSymbol, answer, answerUnit, decimalMark);
        if (form.answer.find(" ≈ ") != std::string::npos) {
            form.exact = FormatNumber(answer, decimalMark) + UnitAfter(answerUnit);
        }
    } else {
        form.answer = NotFound(solution, decimalMark);
    }
    for (const TNote& note : problem.notes) {
        form.notes.push_back(note.text);
    }
    return form;
}

std::string AnswerWithExact(const TSchoolForm& form)
{
    return form.answer + (form.exact.empty() ? "" : " (точнее: " + form.exact + ")");
}

std::string SchoolFormText(const TSchoolForm& form, const std::string& heading)
{
    std::string text;
    const auto line = [&text](const std::string& l) { text += l + "\n"; };
    const auto block = [&](const char* title, const std::vector<std::string>& lines) {
        if (!lines.empty()) {
            line(title);
            for (const std::string& l : lines) {
                line(l);
            }
        }
    };
    if (!heading.empty()) {
        line(heading);
    }
    block("Дано:", form.given);
    block("СИ:", form.si);
    block("Постоянные:", form.constants);
    line("Найти: " + form.wanted);
    block("Решение:", form.steps);
    line("Ответ: " + AnswerWithExact(form));
    block("Примечания:", form.notes);
    return text;
}

std::string SchoolFormHtml(const TSchoolForm& form, const std::string& heading)
{
    const auto paragraphs = [](const char* title, const std::vector<std::string>& lines, const char* kind) {
        if (lines.empty()) {
            return std::string();
        }
        std::string html = "<div class=\"" + std::string(kind) + "\"><p class=\"title\">" + title + "</p>";
        for (const std::string& l : lines) {
            html += "<p>" + EscapedHtml(l) + "</p>";
        }
        return html + "</div>";
    };
    std::string html = "<article class=\"problem\">";
    if (!heading.empty()) {
        html += "<h2>" + EscapedHtml(heading) + "</h2>";
    }
    // A table rather than a grid: the desktop's rich text lays out tables
    // too, and the two columns keep together on paper.
    html += "<table class=\"school\"><tr><td class=\"left\">";
    html += paragraphs("Дано:", form.given, "given");
    html += paragraphs("СИ:", form.si, "si");
    html += paragraphs("Постоянные:", form.constants, "constants");
    html += "<p class=\"wanted\"><span class=\"title\">Найти:</span> " + EscapedHtml(form.wanted) + "</p>";
    html += "</td><td class=\"right\">";
    html += paragraphs("Решение:", form.steps, "steps");
    html += "<p class=\"answer\"><span class=\"title\">Ответ:</span> " + EscapedHtml(form.answer) + "</p>";
    if (!form.exact.empty()) {
        html += "<p class=\"exact\">точнее: " + EscapedHtml(form.exact) + "</p>";
    }
    html += paragraphs("Примечания:", form.notes, "notes");
    html += "</td></tr></table></article>\n";
    return html;
}

std::string_view SchoolFormStyle()
{
    // Paper first: a problem never breaks across pages, an answer key
    // starts a page of its own, and the rules between the columns are the
    // ones a notebook draws.
    return "body{font-family:'DejaVu Sans',sans-serif;font-size:11pt;margin:1.5em;color:#000;background:#fff}"
           "h1{font-size:14pt}h2{font-size:12pt;margin:1em 0 .3em}"
           "article.problem{break-inside:avoid;page-break-inside:avoid;margin-bottom:1.2em}"
           "table.school{border-collapse:collapse;width:100%}"
           "table.school td{vertical-align:top;padding:.2em .8em}"
           "td.left{border-right:1px solid #000;width:35%;white-space:nowrap}"
           "p{margin:.15em 0}.title{font-weight:bold}"
           "p.wanted{border-top:1px solid #000;padding-top:.2em;margin-top:.4em}"
           "p.answer{margin-top:.4em}p.exact,.notes p{color:#444}p.error{color:#a00000}"
           "section.key{break-before:page;page-break-before:always}"
           "@page{margin:15mm}";
}

std::string HtmlPage(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + EscapedHtml(title) +
           "</title>\n<style>" + std::string(SchoolFormStyle()) + "</style>\n</head>\n<body>\n<h1>" +
           EscapedHtml(title) + "</h1>\n" + body + "</body>\n</html>\n";
}
