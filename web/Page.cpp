// The web page as one more window for the commands. The port reads and
// writes the page's own controls through the DOM; the page's script calls in
// here for each click, each change of locale, what the result line offers
// and each problem typed, and takes each answer as JSON. Everything the page
// shows in words or numbers comes from here.
#include "Arithmetic.h"
#include "ErrorText.h"
#include "Explanation.h"
#include "Guide.h"
#include "IntoWindow.h"
#include "Json.h"
#include "NumberText.h"
#include "SolveCommands.h"
#include "Text.h"
#include "Window.h"
#include "WindowPort.h"
#include "Workbook.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The page's controls, by their ids. Texts cross as UTF-8 with their length,
// whatever they hold (a NUL pasted into a field among it); a text read from
// the page is the core's to free.
EM_JS(char*, PageFieldText, (int edit, int* length), {
    const text = document.getElementById('Edit' + edit).value;
    const size = lengthBytesUTF8(text);
    const copy = _malloc(size + 1);
    stringToUTF8(text, copy, size + 1);
    HEAP32[length >> 2] = size;
    return copy;
});
EM_JS(void, PageSetFieldText, (int edit, const char* text, int length), {
    document.getElementById('Edit' + edit).value = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
});
EM_JS(int, PageIsChecked, (int checkBox), { return document.getElementById('CheckBox' + checkBox).checked ? 1 : 0; });
EM_JS(void, PageSetChecked, (int checkBox, int checked),
      { document.getElementById('CheckBox' + checkBox).checked = !!checked; });
EM_JS(void, PageSetResult, (const char* text, int length), {
    document.getElementById('Label1').textContent = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
});

namespace {

class TPagePort final : public TWindowPort {
public:
    std::string EditText(int edit) const override
    {
        int length = 0;
        const std::unique_ptr<char, decltype(&std::free)> text(PageFieldText(Numbered(edit, EditCount), &length),
                                                               &std::free);
        return {text.get(), static_cast<std::size_t>(length)};
    }

    void SetEditText(int edit, std::string_view text) override
    {
        PageSetFieldText(Numbered(edit, EditCount), text.data(), Length(text));
    }

    bool IsChecked(int checkBox) const override { return PageIsChecked(Numbered(checkBox, CheckBoxCount)) != 0; }

    void SetChecked(int checkBox, bool checked) override
    {
        PageSetChecked(Numbered(checkBox, CheckBoxCount), checked ? 1 : 0);
    }

    void SetResultCaption(std::string_view text) override { PageSetResult(text.data(), Length(text)); }

private:
    static int Length(std::string_view text) { return static_cast<int>(text.size()); }

    // A number without a control is a fault of the caller, as on the desktop.
    static int Numbered(int number, int count)
    {
        if (number < 1 || number > count) {
            throw std::out_of_range("no control numbered " + std::to_string(number));
        }
        return number;
    }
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

// The answer to the page's last call, kept until its next one.
const char* Answer(const TJsonWriter& json)
{
    static std::string answer;
    answer = json.Text();
    return answer.c_str();
}

const char* AnswerText(std::string_view text)
{
    TJsonWriter json;
    json.String(text);
    return Answer(json);
}

const char* AnswerLines(const std::vector<std::string>& lines)
{
    TJsonWriter json;
    json.BeginArray();
    for (const std::string& line : lines) {
        json.String(line);
    }
    json.EndArray();
    return Answer(json);
}

// What a click did: { error } when it failed, { shown, found } otherwise.
template <typename TRun>
const char* Clicked(TRun run)
{
    TJsonWriter json;
    json.BeginObject();
    try {
        TPage& page = Page();
        const std::optional<TShownResult> result = run(page);
        if (result) {
            page.shown = result->inputs;
            page.found = !IsUnknown(result->value);
        }
        json.Key("shown");
        json.Bool(result.has_value());
        json.Key("found");
        json.Bool(page.found);
    } catch (...) {
        json.Key("error");
        json.String(ErrorBoxText(std::current_exception()));
        ResetArithmeticMode();
    }
    json.EndObject();
    return Answer(json);
}

// A text the page passed in.
std::string_view Text(const char* text, int length) { return {text, static_cast<std::size_t>(length)}; }

const char* AnswerBool(bool value)
{
    TJsonWriter json;
    json.Bool(value);
    return Answer(json);
}

}  // namespace

// What the page's script calls, by these names.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* click(int button)
{
    return Clicked([button](TPage& page) { return RunButtonCommand(button, page.port, page.decimalMark); });
}

// The locale's decimal symbol, as Intl gives it.
EMSCRIPTEN_KEEPALIVE const char* setDecimalSymbol(const char* symbol, int length)
{
    Page().decimalMark = DecimalMarkFor(ProblemText::Decode(Text(symbol, length)));
    return nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* hasResult() { return AnswerBool(Page().shown.has_value()); }

EMSCRIPTEN_KEEPALIVE const char* resultFound() { return AnswerBool(Page().found); }

// The result in a few lines, or nothing with no result shown.
EMSCRIPTEN_KEEPALIVE const char* resultInShort()
{
    const TPage& page = Page();
    std::string text;
    if (page.shown) {
        for (const std::string& line : ExplanationInShort(Explain(*page.shown), page.decimalMark)) {
            text += (text.empty() ? "" : "\n") + line;
        }
    }
    return AnswerText(text);
}

EMSCRIPTEN_KEEPALIVE const char* stepLines()
{
    const TPage& page = Page();
    return AnswerLines(page.shown ? ExplanationLines(Explain(*page.shown), page.decimalMark)
                                  : std::vector<std::string>{});
}

EMSCRIPTEN_KEEPALIVE const char* guideHtml() { return AnswerText(GuideHtml(Page().decimalMark)); }

// The «Задача» view: the solution of a text as { html, text }, and whether
// «В окно» can go, { canEnter, why }.
EMSCRIPTEN_KEEPALIVE const char* solveProblem(const char* text, int length)
{
    const char32_t mark = Page().decimalMark;
    const std::vector<TWorkedProblem> worked = WorkProblems(Text(text, length));
    const TForWindow forWindow = ProblemForWindow(worked);
    TJsonWriter json;
    json.BeginObject();
    json.Key("html");
    json.String(WorkedHtml(worked, mark));
    json.Key("text");
    json.String(WorkedText(worked, mark));
    json.Key("canEnter");
    json.Bool(forWindow.problem != nullptr);
    json.Key("why");
    json.String(forWindow.why);
    json.EndObject();
    return Answer(json);
}

// «В окно»: the text's problem put into the fields and its button clicked,
// with what that click did.
EMSCRIPTEN_KEEPALIVE const char* enterProblem(const char* text, int length)
{
    return Clicked([problem = Text(text, length)](TPage& page) -> std::optional<TShownResult> {
        const std::vector<TWorkedProblem> worked = WorkProblems(problem);
        const TForWindow forWindow = ProblemForWindow(worked);
        if (forWindow.problem == nullptr) {
            return std::nullopt;
        }
        return PutIntoWindow(*forWindow.problem, page.port, page.decimalMark);
    });
}

}  // extern "C"
