#include "Json.h"

#include "NumberText.h"
#include "Text.h"

#include <cmath>
#include <optional>

std::string JsonString(std::string_view utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char32_t c : ProblemText::Decode(utf8)) {
        switch (c) {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'\b':
            out += "\\b";
            break;
        case U'\f':
            out += "\\f";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += std::string("\\u00") + Hex[c >> 4] + Hex[c & 0xF];
            } else {
                out += EncodeUtf8(c).View();
            }
        }
    }
    return out + "\"";
}

void TJsonWriter::BeginItem()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (empty_.empty()) {
        return;
    }
    text_ += empty_.back() ? "\n" : ",\n";
    empty_.back() = false;
    text_.append(2 * empty_.size(), ' ');
}

void TJsonWriter::Open(char bracket)
{
    BeginItem();
    text_ += bracket;
    empty_.push_back(true);
}

void TJsonWriter::Close(char bracket)
{
    const bool empty = empty_.back();
    empty_.pop_back();
    if (!empty) {
        text_ += "\n";
        text_.append(2 * empty_.size(), ' ');
    }
    text_ += bracket;
}

void TJsonWriter::Key(std::string_view name)
{
    BeginItem();
    text_ += JsonString(name) + ": ";
    afterKey_ = true;
}

void TJsonWriter::String(std::string_view utf8)
{
    BeginItem();
    text_ += JsonString(utf8);
}

void TJsonWriter::Number(double value)
{
    BeginItem();
    text_ += std::isfinite(value) ? JsonNumber(value) : "null";
}

void TJsonWriter::Integer(long long value)
{
    BeginItem();
    text_ += std::to_string(value);
}

void TJsonWriter::Bool(bool value)
{
    BeginItem();
    text_ += value ? "true" : "false";
}

void TJsonWriter::Null()
{
    BeginItem();
    text_ += "null";
}

namespace {

// As the school form names the answer: the speed by the symbol typed.
std::string WantedSymbol(const TWanted& wanted)
{
    return wanted.squared ? wanted.symbol : std::string(InfoOf(wanted.quantity).symbol);
}

void WriteStrings(TJsonWriter& json, const std::vector<std::string>& lines)
{
    json.BeginArray();
    for (const std::string& line : lines) {
        json.String(line);
    }
    json.EndArray();
}

void WriteProblem(TJsonWriter& json, const std::string& file, const TWorkedProblem& worked, char32_t decimalMark)
{
    // What a problem that could not be read, or not be solved, leaves null or empty.
    std::optional<std::string> find;
    std::optional<std::string> unit;
    std::optional<std::string> answer;
    std::optional<std::string> gas;
    std::vector<std::string> steps;
    std::vector<std::string> notes;
    if (worked.problem) {
        const TProblem& problem = *worked.problem;
        find = WantedSymbol(problem.wanted);
        unit = FindSymbol(problem.wanted.symbol)->measures;
        if (problem.gas != nullptr) {
            gas = problem.gas->name;
        }
        for (const TNote& note : problem.notes) {
            notes.push_back(note.text);
        }
    }
    if (worked.solution) {
        TSchoolForm form = WriteSchoolForm(*worked.problem, *worked.solution, decimalMark);
        answer = std::move(form.answer);
        steps = std::move(form.steps);
    } else if (!worked.fault.empty()) {
        answer = worked.fault;
    }
    const auto member = [&json](const char* name, const std::optional<std::string>& text) {
        json.Key(name);
        text ? json.String(*text) : json.Null();
    };

    json.BeginObject();
    member("file", file);
    json.Key("line");
    json.Integer(worked.firstLine);
    member("find", find);
    json.Key("found");
    json.Bool(worked.Solved());
    json.Key("value");
    worked.Solved() ? json.Number(worked.solution->value) : json.Null();
    member("unit", unit);
    member("answer", answer);
    member("gas", gas);
    json.Key("given");
    json.BeginObject();
    if (worked.problem) {
        for (const TGivenValue& given : worked.problem->given) {
            json.Key(InfoOf(given.quantity).symbol);
            json.Number(given.value);
        }
    }
    json.EndObject();
    json.Key("steps");
    WriteStrings(json, steps);
    json.Key("notes");
    WriteStrings(json, notes);
    json.Key("errors");
    json.BeginArray();
    for (const TProblemError& error : worked.errors) {
        json.BeginObject();
        json.Key("line");
        json.Integer(error.line);
        json.Key("column");
        json.Integer(error.column);
        member("message", error.message);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

std::string WorkedJson(const std::vector<TWorkedFile>& files, char32_t decimalMark)
{
    TJsonWriter json;
    json.BeginArray();
    for (const TWorkedFile& file : files) {
        for (const TWorkedProblem& worked : file.problems) {
            WriteProblem(json, file.name, worked, decimalMark);
        }
    }
    json.EndArray();
    return json.Text() + "\n";
}
