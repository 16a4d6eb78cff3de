#include "Workbook.h"

#include "ErrorText.h"
#include "Explanation.h"
#include "Guide.h"
#include "IntoWindow.h"
#include "WindowWords.h"

#include <exception>

namespace {

std::string Heading(const std::vector<TWorkedProblem>& problems, std::size_t index)
{
    return problems.size() > 1 ? "Задача " + std::to_string(index + 1) : std::string();
}

// The lines a problem shows when it has no solution to write.
std::vector<std::string> Trouble(const TWorkedProblem& worked)
{
    std::vector<std::string> lines;
    for (const TProblemError& error : worked.errors) {
        lines.push_back(WithLineNumber(error));
    }
    if (!worked.fault.empty()) {
        lines.push_back(worked.fault);
    }
    return lines;
}

// A problem's entry in the answer key.
std::string KeyEntry(const TWorkedProblem& worked, char32_t decimalMark, TKeyDigits digits)
{
    if (worked.solution) {
        const TSchoolForm form = WriteSchoolForm(*worked.problem, *worked.solution, decimalMark);
        return digits == TKeyDigits::WithExact ? AnswerWithExact(form) : form.answer;
    }
    std::string entry;
    for (const std::string& line : Trouble(worked)) {
        entry += (entry.empty() ? "" : "; ") + line;
    }
    return entry;
}

}  // namespace

std::vector<TWorkedProblem> WorkProblems(std::string_view text)
{
    std::vector<TWorkedProblem> problems;
    for (const TProblemText& part : SplitProblems(text)) {
        TWorkedProblem& worked = problems.emplace_back(TWorkedProblem{part.firstLine});
        auto read = ReadProblem(part.text, part.firstLine);
        if (auto* errors = std::get_if<std::vector<TProblemError>>(&read)) {
            worked.errors = std::move(*errors);
            continue;
        }
        worked.problem = std::move(std::get<TProblem>(read));
        try {
            worked.solution = SolveProblem(*worked.problem);
        } catch (...) {
            worked.fault = ErrorBoxText(std::current_exception());
            ResetArithmeticMode();
        }
    }
    return problems;
}

std::string WorkedText(const std::vector<TWorkedProblem>& problems, char32_t decimalMark)
{
    std::string text;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const TWorkedProblem& worked = problems[i];
        text += i == 0 ? "" : "\n";
        if (worked.solution) {
            text +=
                SchoolFormText(WriteSchoolForm(*worked.problem, *worked.solution, decimalMark), Heading(problems, i));
            continue;
        }
        const std::string heading = Heading(problems, i);
        text += heading.empty() ? "" : heading + "\n";
        for (const std::string& line : Trouble(worked)) {
            text += line + "\n";
        }
    }
    return text;
}

std::string WorkedHtml(const std::vector<TWorkedProblem>& problems, char32_t decimalMark)
{
    std::string html;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const TWorkedProblem& worked = problems[i];
        if (worked.solution) {
            html +=
                SchoolFormHtml(WriteSchoolForm(*worked.problem, *worked.solution, decimalMark), Heading(problems, i));
            continue;
        }
        html += "<article class=\"problem trouble\">";
        if (const std::string heading = Heading(problems, i); !heading.empty()) {
            html += "<h2>" + EscapedHtml(heading) + "</h2>";
        }
        for (const std::string& line : Trouble(worked)) {
            html += "<p class=\"error\">" + EscapedHtml(line) + "</p>";
        }
        html += "</article>\n";
    }
    return html;
}

TForWindow ProblemForWindow(const std::vector<TWorkedProblem>& problems)
{
    if (problems.empty()) {
        return {.why = std::string(NothingToPutHint)};
    }
    if (problems.size() > 1) {
        return {.why = OneProblemHint(problems.size())};
    }
    const TWorkedProblem& worked = problems.front();
    if (!worked.Read()) {
        return {.why = std::string(ErrorsToMendHint)};
    }
    if (const std::vector<TQuantity> missing = WithoutField(*worked.problem); !missing.empty()) {
        return {.why = WithoutFieldHint(missing)};
    }
    if (worked.solution && worked.solution->windowDiffers) {
        return {.why = std::string(SchoolFormulasHint)};
    }
    return {.problem = &*worked.problem};
}

std::string AnswerKeyText(const std::vector<TWorkedProblem>& problems, char32_t decimalMark, TKeyDigits digits)
{
    std::string text;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        text += std::to_string(i + 1) + ". " + KeyEntry(problems[i], decimalMark, digits) + "\n";
    }
    return text;
}

std::string AnswerKeyHtml(const std::vector<TWorkedProblem>& problems, char32_t decimalMark, TKeyDigits digits)
{
    std::string html = "<ol class=\"answers\">\n";
    for (const TWorkedProblem& worked : problems) {
        html += "<li>" + EscapedHtml(KeyEntry(worked, decimalMark, digits)) + "</li>\n";
    }
    return html + "</ol>\n";
}
