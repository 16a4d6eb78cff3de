// Writes the web page from the window's description at build time, so that
// the first paint shows the whole window before any script runs:
//   index.html           the controls in tab order, the menu and the dialogs
//   window.css           each control's place and size, and its line where
//                        the window is stacked on a narrower screen
//   paper.css            how a solution prints, as on the desktop's paper
//   manifest.webmanifest the installed app's name and icons
// and, for the font subset, every character the page can show: its own
// words, the core's captions, sentences, messages, steps, help and worked
// problems; and, outside the site, the window's description for the page's
// tests.
// Usage: make_page SITE_DIR GLYPHS_FILE PROGRAM_NAME DESCRIPTION_FILE
#include "ErrorText.h"
#include "Explanation.h"
#include "Guide.h"
#include "NumberText.h"
#include "SolveCommands.h"
#include "Window.h"
#include "WindowWords.h"
#include "Workbook.h"

#include "ArithmeticFault.h"
#include "Rules.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The page's client area is that of the desktop window with a classic
// sizeable frame: 4 pixels each side and a caption of 19 (18 and its line).
constexpr int FrameWidth = 4;
constexpr int CaptionHeight = 19;
constexpr int ClientWidth = WindowWidth - 2 * FrameWidth;
constexpr int ClientHeight = WindowHeight - 2 * FrameWidth - CaptionHeight;

// The page's own words, for what the desktop leaves to the system: the
// close buttons of its dialogs and the error box's button.
constexpr const char* CloseText = "Закрыть";
constexpr const char* CloseSign = "×";
constexpr const char* OkText = "OK";

// Every text the page writes also goes to the font's character list.
std::string shown;

std::string Shown(std::string_view text)
{
    shown += text;
    return std::string(text);
}

std::string Escaped(std::string_view text) { return EscapedHtml(Shown(text)); }

std::string Px(int value) { return std::to_string(value) + "px"; }

const TMarkerPair* PairOf(const TControl& control)
{
    for (const TMarkerPair& pair : MarkerPairs) {
        if ((control.kind == TControlKind::Edit && pair.edit == control.number) ||
            (control.kind == TControlKind::CheckBox && pair.checkBox == control.number)) {
            return &pair;
        }
    }
    return nullptr;
}

// The controls in tab order, then the labels, which take no focus.
std::vector<const TControl*> InTabOrder()
{
    std::vector<const TControl*> order;
    for (const TControl& control : Controls) {
        order.push_back(&control);
    }
    std::stable_sort(order.begin(), order.end(), [](const TControl* a, const TControl* b) {
        const auto rank = [](const TControl* c) {
            return c->tabOrder < 0 ? static_cast<int>(Controls.size()) : c->tabOrder;
        };
        return rank(a) < rank(b);
    });
    return order;
}

// One control as the page holds it. The two captioned boxes get a label
// inside their own rectangle; a marker's caption is never seen, as on the
// desktop, so it has none. A field's heading shows only where the window is
// stacked; its name for a reader stays the row's caption.
std::string ControlHtml(const TControl& control)
{
    const std::string name(control.name);
    // The first control in tab order has the focus when the window opens.
    const std::string id = "id=\"" + name + "\"" + (control.tabOrder == 0 ? " autofocus" : "");
    const TMarkerPair* const pair = PairOf(control);
    switch (control.kind) {
    case TControlKind::Button:
        return "<button type=\"button\" " + id + ">" + Escaped(control.caption) + "</button>\n";
    case TControlKind::Edit:
        return "<label for=\"" + name + "\" id=\"" + name + "Quantity\" class=\"quantity\">" +
               Escaped(InfoOf(pair->quantity).name) + " <span>" + Escaped(SymbolAndUnit(pair->quantity)) +
               "</span></label><input type=\"text\" " + id + " aria-label=\"" + Escaped(RowCaptionOf(pair->quantity)) +
               "\" maxlength=\"" + std::to_string(FieldMaxLength) +
               "\" autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\">\n";
    case TControlKind::CheckBox:
        if (pair != nullptr) {
            const std::string_view caption = RowCaptionOf(pair->quantity);
            return "<input type=\"checkbox\" " + id + " aria-label=\"" + Escaped(MarkerName(caption)) +
                   "\" aria-description=\"" + Escaped(MarkerDescription(caption)) + "\">\n";
        }
        return "<input type=\"checkbox\" " + id + "><label for=\"" + name + "\" id=\"" + name + "Caption\">" +
               Escaped(control.caption) + "</label>\n";
    case TControlKind::Label:
        if (name == "Label1") {
            // A live region: a new result is read out when it shows.
            return "<div " + id + " class=\"label\" role=\"status\" aria-atomic=\"true\" aria-label=\"" +
                   Escaped(ResultLineName) + "\"></div>\n";
        }
        return "<div " + id + " class=\"label\">" + Escaped(control.caption) + "</div>\n";
    }
    return {};
}

std::string MenuItem(const char* id, std::string_view text, const char* keys, const char* ariaKeys)
{
    return "<div role=\"menuitem\" id=\"" + std::string(id) + "\" tabindex=\"-1\" aria-disabled=\"true\" data-keys=\"" +
           ariaKeys + "\">" + Escaped(text) + "<span class=\"keys\" aria-hidden=\"true\">" + Escaped(keys) +
           "</span></div>\n";
}

std::string TitleBar(const char* id, std::string_view title, const char* closeId)
{
    return "<div class=\"title-bar\"><h2 id=\"" + std::string(id) + "\">" + Escaped(title) +
           "</h2><button type=\"button\" class=\"close\" id=\"" + closeId + "\" aria-label=\"" + Escaped(CloseText) +
           "\">" + Escaped(CloseSign) + "</button></div>\n";
}

// The page's one inline script: it starts the core (core.js) while the
// rest of the page is still on its way.
constexpr std::string_view CoreStarter = "self.fizikaCore = import('./core.js').then((module) => module.core);"
                                         " self.fizikaCore.catch(() => {});";

// How a policy names an inline script: its SHA-256 in base64. The build
// runs under node, whose crypto computes it.
EM_JS(void, WriteScriptDigest, (const char* script, char* digest, int size), {
    stringToUTF8(require('crypto').createHash('sha256').update(UTF8ToString(script)).digest('base64'), digest, size);
});

std::string ScriptDigest(std::string_view script)
{
    std::array<char, 64> digest{};
    WriteScriptDigest(std::string(script).c_str(), digest.data(), static_cast<int>(digest.size()));
    return digest.data();
}

std::string PageHtml(const std::string& programTitle)
{
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n";
    // A static host may send no headers: the page brings its own policy.
    // Nothing but its own files, its one inline script, and the
    // WebAssembly compiled from them.
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'self' 'sha256-" +
            ScriptDigest(CoreStarter) +
            "' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; font-src 'self'; connect-src 'self'; "
            "manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'\">\n";
    // The core starts as the head is read, not when a script file comes or
    // the styles and the window are done: a separate script, even async, runs
    // only after them. app.js takes the promise (and starts the core itself
    // where a host's own policy stops this script).
    html += "<script>" + std::string(CoreStarter) + "</script>\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<meta name=\"color-scheme\" content=\"light\">\n";
    html += "<title>" + Escaped(WindowCaption) + "</title>\n";
    html += "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n";
    html += "<link rel=\"icon\" href=\"icons/fizika.svg\" type=\"image/svg+xml\">\n";
    html += "<link rel=\"preload\" href=\"fonts/DejaVuSansCondensed.woff2\" as=\"font\" type=\"font/woff2\" "
            "crossorigin>\n";
    html += "<link rel=\"stylesheet\" href=\"style.css\">\n<link rel=\"stylesheet\" href=\"window.css\">\n";
    // How the desktop prints a solution: the script turns it on for print
    // while the «Задача» view is open, so that the window prints as it shows.
    html += "<link rel=\"stylesheet\" href=\"paper.css\" id=\"Paper\" media=\"not all\">\n";
    // The core's files are asked for at once; app.js, which needs the
    // window and the core, runs once the page is parsed.
    html += "<link rel=\"preload\" href=\"fizika.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>\n";
    html += "<link rel=\"modulepreload\" href=\"fizika.js\">\n";
    html += "<script type=\"module\" src=\"app.js\"></script>\n";
    html += "</head>\n<body>\n<div id=\"Screen\">\n<main id=\"Form1\">\n";
    html += "<h1 class=\"unseen\">" + Escaped(WindowCaption) + "</h1>\n";

    // Focus follows the order of the page.
    for (const TControl* control : InTabOrder()) {
        html += ControlHtml(*control);
    }
    // The result line's menu belongs to the window; it shows above it. Hidden
    // until the script makes it a popover, or a plain menu where the engine
    // has none.
    html += "<div id=\"ResultMenu\" role=\"menu\" aria-label=\"" + Escaped(ResultLineName) + "\" hidden>\n";
    html += MenuItem("CopyResult", CopyResultText, "Ctrl+Shift+C", "Control+Shift+C");
    html += MenuItem("ShowSteps", StepsTitle, "F1", "F1");
    html += MenuItem("ShowProblem", ProblemMenuText, "Ctrl+N", "Control+N");
    html += "<div role=\"separator\"></div>\n";
    html += MenuItem("ShowHelp", HelpTitle, "F1", "F1");
    html += "</div>\n";

    html += "</main>\n";
    // Where the window is stacked, beside the result line: the «Задача» view
    // and the result line's menu, which a wide screen reaches by keys and the
    // right button.
    html += "<div id=\"ResultButtons\"><button type=\"button\" id=\"OpenProblem\">" + Escaped(ProblemTitle) +
            "</button><button type=\"button\" id=\"OpenResultMenu\" aria-haspopup=\"menu\" aria-expanded=\"false\" "
            "aria-label=\"" +
            Escaped(ResultMenuButtonName) + "\" title=\"" + Escaped(ResultMenuButtonName) + "\">" +
            Escaped(ResultMenuButtonSign) + "</button></div>\n";
    html += "</div>\n";
    // What the result line says when the core cannot load: the script puts
    // it there, and its words come from the build as every other word does.
    html += "<template id=\"LoadFailed\">" + Escaped(PageLoadFailedText) + " <button type=\"button\">" +
            Escaped(PageReloadText) + "</button></template>\n";
    // Below the window, never over it; shown when a new version takes over.
    html += "<div id=\"Update\" role=\"status\"><div id=\"NewVersion\" hidden>" + Escaped(NewVersionText) +
            " <button type=\"button\" id=\"UpdateReload\">" + Escaped(NewVersionReloadText) + "</button></div></div>\n";

    html += "<dialog id=\"ErrorBox\" role=\"alertdialog\" aria-labelledby=\"ErrorBoxTitle\" "
            "aria-describedby=\"ErrorBoxText\">\n";
    html += "<div class=\"title-bar\"><div id=\"ErrorBoxTitle\">" + Escaped(programTitle) + "</div></div>\n";
    html += "<div class=\"message\"><div class=\"stop\" aria-hidden=\"true\"></div><p id=\"ErrorBoxText\"></p></div>\n";
    html += "<div class=\"buttons\"><button type=\"button\" id=\"ErrorBoxOk\" autofocus>" + Escaped(OkText) +
            "</button></div>\n</dialog>\n";

    html += "<dialog id=\"Steps\" aria-labelledby=\"StepsTitle\">\n";
    html += TitleBar("StepsTitle", StepsTitle, "StepsClose");
    html +=
        "<div id=\"StepsText\" class=\"lines\" role=\"region\" tabindex=\"0\" aria-labelledby=\"StepsTitle\"></div>\n";
    html += "<div class=\"buttons\"><button type=\"button\" id=\"StepsHelp\" title=\"" + Escaped(HelpHint) + "\">" +
            Escaped(HelpTitle) + "</button></div>\n</dialog>\n";

    html += "<dialog id=\"Help\" aria-labelledby=\"HelpTitle\">\n";
    html += TitleBar("HelpTitle", HelpTitle, "HelpClose");
    html += "<div id=\"HelpText\" role=\"region\" tabindex=\"0\" aria-labelledby=\"HelpTitle\"></div>\n</dialog>\n";

    html += "<dialog id=\"Problem\" aria-labelledby=\"ProblemTitle\">\n";
    html += TitleBar("ProblemTitle", ProblemTitle, "ProblemClose");
    // A phone's keyboard would capitalise "m" into "M", another quantity.
    html += "<textarea id=\"ProblemText\" aria-labelledby=\"ProblemTitle\" rows=\"7\" autocomplete=\"off\" "
            "autocapitalize=\"off\" autocorrect=\"off\" spellcheck=\"false\"></textarea>\n";
    html += "<div id=\"InsertKeys\">";
    for (const TProblemInsert& insert : ProblemInserts) {
        html += "<button type=\"button\" aria-label=\"" + Escaped(insert.name) + "\" title=\"" +
                Escaped(InsertTip(insert)) + "\">" + Escaped(insert.text) + "</button>";
    }
    html += "</div>\n";
    html += "<div id=\"ProblemSolution\" role=\"region\" aria-live=\"polite\" tabindex=\"0\" "
            "aria-labelledby=\"ProblemTitle\"></div>\n";
    const auto button = [](const char* id, const TProblemButton& row, const char* more) {
        return "<button type=\"button\" id=\"" + std::string(id) + "\" title=\"" + Escaped(row.tip) + "\"" + more +
               ">" + Escaped(row.caption) + "</button>";
    };
    html += "<div class=\"buttons\">" + button("CopySolution", CopySolutionButton, "") +
            button("PrintSolution", PrintSolutionButton, "") +
            button("IntoWindow", IntoWindowButton, " aria-disabled=\"true\"") + "</div>\n</dialog>\n";
    html += "</body>\n</html>\n";
    return html;
}

// Whether the control belongs to a quantity's row: its caption, field or
// marker.
bool InRow(const TControl& control)
{
    return PairOf(control) != nullptr ||
           std::any_of(MarkerPairs.begin(), MarkerPairs.end(), [&](const TMarkerPair& pair) {
               return pair.captionKind == control.kind && pair.captionNumber == control.number;
           });
}

// A screen narrower than the window stacks it: the lines of the page's grid,
// whose columns style.css gives each kind of control. Two lines for each
// quantity in the window's reading order (by its field, top to bottom, left
// to right): the heading over the field and the marker, the caption beside
// both. Then each other control on a line of its own, in tab order, which
// leaves the result line last.
std::string StackedCss()
{
    std::vector<const TMarkerPair*> rows;
    for (const TMarkerPair& pair : MarkerPairs) {
        rows.push_back(&pair);
    }
    const auto fieldOf = [](const TMarkerPair* pair) { return FindControl(TControlKind::Edit, pair->edit); };
    std::stable_sort(rows.begin(), rows.end(), [&](const TMarkerPair* a, const TMarkerPair* b) {
        const TControl* x = fieldOf(a);
        const TControl* y = fieldOf(b);
        return x->top != y->top ? x->top < y->top : x->left < y->left;
    });
    std::string css = "@media not all and (min-width:" + Px(ClientWidth) + "){\n";
    int line = 1;
    for (const TMarkerPair* row : rows) {
        const std::string field(fieldOf(row)->name);
        const std::string marker(FindControl(TControlKind::CheckBox, row->checkBox)->name);
        const std::string caption(FindControl(row->captionKind, row->captionNumber)->name);
        css += "#" + caption + "{grid-row:" + std::to_string(line) + "/span 2}\n";
        css += "#" + field + "Quantity{grid-row:" + std::to_string(line) + "}\n";
        css += "#" + field + ",#" + marker + "{grid-row:" + std::to_string(line + 1) + "}\n";
        line += 2;
    }
    for (const TControl* control : InTabOrder()) {
        if (InRow(*control)) {
            continue;
        }
        const std::string id(control->name);
        const bool captioned = control->kind == TControlKind::CheckBox;
        css += "#" + id + (captioned ? ",#" + id + "Caption" : "") + "{grid-row:" + std::to_string(line) + "}\n";
        ++line;
    }
    return css + "}\n";
}

std::string WindowCss()
{
    std::string css = "/* Written by make_page from the window's description. */\n";
    css += "#Form1{width:" + Px(ClientWidth) + ";height:" + Px(ClientHeight) + "}\n";
    for (const TControl& control : Controls) {
        const std::string id(control.name);
        if (control.kind == TControlKind::Label) {
            // A label is as wide as its text; an empty one keeps its size.
            css += "#" + id + "{left:" + Px(control.left) + ";top:" + Px(control.top) +
                   ";height:" + Px(control.height) + ";line-height:" + Px(control.height) + "}\n";
            css += "#" + id + ":empty{width:" + Px(control.width) + "}\n";
            continue;
        }
        css += "#" + id + "{left:" + Px(control.left) + ";top:" + Px(control.top) + ";width:" + Px(control.width) +
               ";height:" + Px(control.height) + "}\n";
        if (control.kind == TControlKind::CheckBox && PairOf(control) == nullptr) {
            // The caption right of the box, within the control's rectangle.
            css += "#" + id + "Caption{left:" + Px(control.left + control.height) + ";top:" + Px(control.top) +
                   ";width:" + Px(control.width - control.height) + ";height:" + Px(control.height) +
                   ";line-height:" + Px(control.height) + "}\n";
        }
    }
    return css + StackedCss();
}

// A text as a JSON string: quotes, backslashes and control characters
// escaped, everything else as it is.
std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string PaperCss()
{
    return "/* Written by make_page: the desktop's paper. */\n" + std::string(SchoolFormStyle()) + "\n";
}

std::string Manifest()
{
    const std::string name = JsonString(WindowCaption);
    return "{\n"
           "  \"name\": " +
           name + ",\n  \"short_name\": " + name +
           ",\n"
           "  \"lang\": \"ru\",\n"
           "  \"start_url\": \"./\",\n"
           "  \"scope\": \"./\",\n"
           "  \"display\": \"standalone\",\n"
           "  \"background_color\": \"#efefef\",\n"
           "  \"theme_color\": \"#efefef\",\n"
           "  \"icons\": [\n"
           "    {\"src\": \"icons/fizika.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"},\n"
           "    {\"src\": \"icons/fizika-256.png\", \"sizes\": \"256x256\", \"type\": \"image/png\"},\n"
           "    {\"src\": \"icons/fizika-128.png\", \"sizes\": \"128x128\", \"type\": \"image/png\"}\n"
           "  ]\n"
           "}\n";
}

const char* KindName(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Label:
        return "Label";
    case TControlKind::Button:
        return "Button";
    case TControlKind::Edit:
        return "Edit";
    case TControlKind::CheckBox:
        return "CheckBox";
    }
    return "";
}

std::string Member(std::string_view key, std::string_view text) { return JsonString(key) + ": " + JsonString(text); }

std::string Member(std::string_view key, int value) { return JsonString(key) + ": " + std::to_string(value); }

// The window as the core describes it, for the page's tests to hold the
// page to; kept out of the site, so it is neither served nor cached.
std::string WindowDescription()
{
    std::string controls;
    for (const TControl& control : Controls) {
        controls += (controls.empty() ? "\n    {" : ",\n    {") + Member("name", control.name) + ", " +
                    Member("kind", KindName(control.kind)) + ", " + Member("number", control.number) + ", " +
                    Member("left", control.left) + ", " + Member("top", control.top) + ", " +
                    Member("width", control.width) + ", " + Member("height", control.height) + ", " +
                    Member("caption", control.caption) + ", " + Member("tabOrder", control.tabOrder) + "}";
    }
    std::string markerPairs;
    for (const TMarkerPair& pair : MarkerPairs) {
        markerPairs += (markerPairs.empty() ? "\n    {" : ",\n    {") + Member("edit", pair.edit) + ", " +
                       Member("checkBox", pair.checkBox) + ", " + Member("caption", RowCaptionOf(pair.quantity)) + "}";
    }
    return "{\n  " + Member("caption", WindowCaption) + ",\n  " + Member("width", WindowWidth) + ",\n  " +
           Member("height", WindowHeight) + ",\n  " + Member("pressureConstantBox", PressureConstantBox) + ",\n  " +
           Member("firstStepButton", FirstStepButton) + ",\n  " + Member("fieldMaxLength", FieldMaxLength) +
           ",\n  \"controls\": [" + controls + "\n  ],\n  \"markerPairs\": [" + markerPairs + "\n  ]\n}\n";
}

// The texts of the «Задача» view: the tables the reader names in its
// messages, numbers in each form a solution writes them, and a few problems
// worked in both marks for the school form's signs, notes and errors.
void CollectProblemTexts()
{
    for (const TUnit& unit : UnitTable) {
        Shown(unit.spellings);
    }
    for (const TPrefix& prefix : PrefixTable) {
        Shown(prefix.spellings);
    }
    for (const TSymbolRow& row : SymbolTable) {
        Shown(row.spellings);
    }
    Shown(ChangeSpellings);
    for (const TUnitKind& kind : UnitKindTable) {
        Shown(kind.genitive);
    }
    for (const TGas& gas : GasTable) {
        Shown(gas.name);
        Shown(gas.formula);
    }
    Shown(KnownGases());
    Shown(KnownSymbols());
    // Up to powers of ten of two digits: every superscript digit, and the minus.
    constexpr int LargestPower = 19;
    for (const char32_t mark : {U',', U'.'}) {
        for (int power = -LargestPower; power <= LargestPower; ++power) {
            Shown(DecimalText(TDecimal(power < 0, "123456789", power), mark));
        }
        // Two problems at once: the first solved with every part of the
        // form, the second a speed with its root and the notes on slips;
        // then one with errors, one that cannot be solved, and none.
        for (const std::string_view text : {
                 "газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T\n\nT = 50\nM = 28\nm = -1 кг\n"
                 "p = 1 атм\nρ = 1,2 г/л\nНайти: v",
                 "x = 1\nгаз: y\nm = 1 Па\nm = ?\nНайти:",
                 "ΔV = 0,9 л; p = 200 кПа; A = ?",
                 "",
             }) {
            const std::vector<TWorkedProblem> worked = WorkProblems(text);
            Shown(WorkedHtml(worked, mark));
            Shown(WorkedText(worked, mark));
            Shown(ProblemForWindow(worked).why);
        }
    }
}

// The texts the core can put on the page. The steps and short forms come
// from running every command on three problems: nothing known, its own
// quantity typed, every other quantity 1, with and without p=coust.
void CollectCoreTexts()
{
    for (const char32_t mark : {U',', U'.'}) {
        Shown(GuideHtml(mark));
        for (const TSolveCommand& command : SolveCommands) {
            Shown(command.prefix);
            Shown(command.suffix);
            for (const bool constantPressure : {false, true}) {
                for (int problem = 0; problem < 3; ++problem) {
                    TSolveInputs inputs{&command, {}, constantPressure};
                    for (std::size_t q = 0; q < QuantityCount; ++q) {
                        const bool own = q == static_cast<std::size_t>(command.shownQuantity);
                        inputs.given.values[q] = (problem == 1 && own) || (problem == 2 && !own) ? 1.0 : 0.0;
                    }
                    try {
                        const TExplanation explanation = Explain(inputs);
                        for (const std::string& line : ExplanationLines(explanation, mark)) {
                            Shown(line);
                        }
                        for (const std::string& line : ExplanationInShort(explanation, mark)) {
                            Shown(line);
                        }
                    } catch (const ArithmeticFault&) {
                    }
                }
            }
        }
    }
    for (const TQuantityInfo& info : QuantityTable) {
        Shown(info.symbol);
        Shown(info.name);
        Shown(info.unit);
    }
    for (const TConstantInfo& info : ConstantTable) {
        Shown(info.symbol);
        Shown(info.name);
        Shown(info.unit);
    }
    for (const TRule& rule : Rules) {
        Shown(rule.formulaText);
    }
    Shown(HeatBalance.formulaText);
    for (const TArithmeticFaultKind kind : {TArithmeticFaultKind::Overflow, TArithmeticFaultKind::DivisionByZero,
                                            TArithmeticFaultKind::InvalidOperation}) {
        Shown(ErrorBoxText(std::make_exception_ptr(ArithmeticFault(kind))));
    }
    Shown(ErrorBoxText(std::make_exception_ptr(ConversionError(std::string_view{}))));
    for (const TControl& control : Controls) {
        Shown(control.caption);
    }
    CollectProblemTexts();
    // What a user may type: ASCII, and the Russian alphabet.
    for (char c = ' '; c <= '~'; ++c) {
        shown += c;
    }
    shown += "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
}

// The distinct characters of a UTF-8 text, in code point order.
std::string DistinctCharacters(const std::string& text)
{
    std::set<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.insert(text.substr(i, length));
        i += length;
    }
    std::vector<std::string> sorted(characters.begin(), characters.end());
    // UTF-8 sorts bytewise in code point order.
    std::string out;
    for (const std::string& c : sorted) {
        if (c != "\n") {
            out += c;
        }
    }
    return out + "\n";
}

bool Write(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "make_page: cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::cerr << "usage: make_page SITE_DIR GLYPHS_FILE PROGRAM_NAME DESCRIPTION_FILE\n";
        return 2;
    }
    const std::string site = argv[1];
    bool written = Write(site + "/index.html", PageHtml(argv[3]));
    written = Write(site + "/window.css", WindowCss()) && written;
    written = Write(site + "/paper.css", PaperCss()) && written;
    written = Write(site + "/manifest.webmanifest", Manifest()) && written;
    written = Write(argv[4], WindowDescription()) && written;
    CollectCoreTexts();
    written = Write(argv[2], DistinctCharacters(shown)) && written;
    return written ? 0 : 1;
}
