// The web page as one more window for the commands. The port reads and
// writes the page's own controls through the DOM; the page's script calls in
// here for each click, each change of locale, what the result line offers
// and each problem typed. Everything the page shows in words or numbers comes
// from here.
#include "Arithmetic.h"
#include "ErrorText.h"
#include "Explanation.h"
#include "Guide.h"
#include "IntoWindow.h"
#include "NumberText.h"
#include "SolveCommands.h"
#include "Window.h"
#include "WindowPort.h"
#include "Workbook.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// The controls a command may touch, looked up in the page by their names.
class TPagePort final : public TWindowPort {
public:
    TPagePort()
    {
        const val document = val::global("document");
        const auto find = [&document](const std::string& name) {
            val control = document.call<val>("getElementById", name);
            if (control.isNull()) {
                throw std::out_of_range("the page has no control " + name);
            }
            return control;
        };
        for (int n = 1; n <= EditCount; ++n) {
            edits_.push_back(find("Edit" + std::to_string(n)));
        }
        for (int n = 1; n <= CheckBoxCount; ++n) {
            checkBoxes_.push_back(find("CheckBox" + std::to_string(n)));
        }
        result_ = find("Label1");
    }

    std::string EditText(int edit) const override { return Numbered(edits_, edit)["value"].as<std::string>(); }

    void SetEditText(int edit, std::string_view text) override
    {
        Numbered(edits_, edit).set("value", std::string(text));
    }

    bool IsChecked(int checkBox) const override { return Numbered(checkBoxes_, checkBox)["checked"].as<bool>(); }

    void SetChecked(int checkBox, bool checked) override { Numbered(checkBoxes_, checkBox).set("checked", checked); }

    void SetResultCaption(std::string_view text) override { result_.set("textContent", std::string(text)); }

private:
    // A number without a control is a fault of the caller, as on the desktop.
    static val Numbered(const std::vector<val>& controls, int number)
    {
        if (number < 1 || static_cast<std::size_t>(number) > controls.size()) {
            throw std::out_of_range("no control numbered " + std::to_string(number));
        }
        return controls[static_cast<std::size_t>(number) - 1];
    }

    std::vector<val> edits_;
    std::vector<val> checkBoxes_;
    val result_ = val::null();
};

// What the page keeps between clicks, as the desktop window does: the mark,
// and what the shown result was computed from.
struct TPage {
    TPagePort port;
    char32_t decimalMark = U'.';
    std::optional<TSolveInputs> shown;
    bool found = false;
};

TPage& Page()
{
    static TPage page;
    return page;
}

std::string ResultInShort()
{
    TPage& page = Page();
    std::string text;
    if (page.shown) {
        for (const std::string& line : ExplanationInShort(Explain(*page.shown), page.decimalMark)) {
            text += (text.empty() ? "" : "\n") + line;
        }
    }
    return text;
}

// What a click did: { error } when it failed, { shown, found } otherwise.
template <typename TRun>
val Clicked(TRun run)
{
    val outcome = val::object();
    try {
        TPage& page = Page();
        if (const std::optional<TShownResult> result = run(page)) {
            page.shown = result->inputs;
            page.found = !IsUnknown(result->value);
            outcome.set("shown", true);
        } else {
            outcome.set("shown", false);
        }
        outcome.set("found", page.found);
    } catch (...) {
        outcome.set("error", ErrorBoxText(std::current_exception()));
        ResetArithmeticMode();
    }
    return outcome;
}

val Click(int button)
{
    return Clicked([button](TPage& page) { return RunButtonCommand(button, page.port, page.decimalMark); });
}

// The locale's decimal symbol, as Intl gives it (wchar_t holds a code point).
void SetDecimalSymbol(const std::wstring& symbol)
{
    std::u32string codePoints;
    for (const wchar_t c : symbol) {
        codePoints += static_cast<char32_t>(c);
    }
    Page().decimalMark = DecimalMarkFor(codePoints);
}

bool HasResult() { return Page().shown.has_value(); }

bool ResultFound() { return Page().found; }

val StepLines()
{
    TPage& page = Page();
    val lines = val::array();
    if (page.shown) {
        for (const std::string& line : ExplanationLines(Explain(*page.shown), page.decimalMark)) {
            lines.call<void>("push", line);
        }
    }
    return lines;
}

std::string Guide() { return GuideHtml(Page().decimalMark); }

// The «Задача» view: the solution of a text as { html, text }, and whether
// «В окно» can go, { canEnter, why }.
val Solution(const std::string& text)
{
    const char32_t mark = Page().decimalMark;
    const std::vector<TWorkedProblem> worked = WorkProblems(text);
    const TForWindow forWindow = ProblemForWindow(worked);
    val solution = val::object();
    solution.set("html", WorkedHtml(worked, mark));
    solution.set("text", WorkedText(worked, mark));
    solution.set("canEnter", forWindow.problem != nullptr);
    solution.set("why", forWindow.why);
    return solution;
}

// «В окно»: the text's problem put into the fields and its button clicked,
// with what that click did.
val IntoWindow(const std::string& text)
{
    return Clicked([&text](TPage& page) -> std::optional<TShownResult> {
        const std::vector<TWorkedProblem> worked = WorkProblems(text);
        const TForWindow forWindow = ProblemForWindow(worked);
        if (forWindow.problem == nullptr) {
            return std::nullopt;
        }
        return PutIntoWindow(*forWindow.problem, page.port, page.decimalMark);
    });
}

}  // namespace

EMSCRIPTEN_BINDINGS(fizika)
{
    emscripten::function("click", &Click);
    emscripten::function("setDecimalSymbol", &SetDecimalSymbol);
    emscripten::function("hasResult", &HasResult);
    emscripten::function("resultFound", &ResultFound);
    emscripten::function("resultInShort", &ResultInShort);
    emscripten::function("stepLines", &StepLines);
    emscripten::function("guideHtml", &Guide);
    emscripten::function("solveProblem", &Solution);
    emscripten::function("enterProblem", &IntoWindow);
}
