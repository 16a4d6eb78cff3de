// Worked problems as JSON, for programs that read what the command line
// prints, and the small writer that lays the text out.
#pragma once

#include "Workbook.h"

#include <string>
#include <string_view>
#include <vector>

// The text in double quotes, escaped as JSON does: the quote, the backslash
// and the control characters; every other character as UTF-8, an invalid
// byte as U+FFFD.
std::string JsonString(std::string_view utf8);

// Writes values in order, each object and array closed in the order it was
// opened, one member or element a line, two spaces of indent a level.
class TJsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Names the member whose value comes next.
    void Key(std::string_view name);
    void String(std::string_view utf8);
    // Seventeen digits (JsonNumber); null for an infinity or a NaN, which
    // JSON cannot write.
    void Number(double value);
    void Integer(long long value);
    void Bool(bool value);
    void Null();

    const std::string& Text() const noexcept { return text_; }

private:
    void Open(char bracket);
    void Close(char bracket);
    // The comma, line break and indent before a member or an element.
    void BeginItem();

    std::string text_;
    std::vector<bool> empty_;  // per open level: nothing in it yet
    bool afterKey_ = false;
};

// The problems of one text, and the name it came by: a file's, or the
// standard input's.
struct TWorkedFile {
    std::string name;
    std::vector<TWorkedProblem> problems;
};

// An array with one object per problem, file by file:
//   file     the name of its file
//   line     its first line in the file
//   find     the wanted quantity's symbol ("T", or "v" for the speed); null
//            when it could not be read
//   found    whether it was
//   value    the answer in SI; null when not found
//   unit     the answer's SI unit, "" for a pure number
//   answer   as the school form writes it, "T ≈ 385 К" or why it cannot be
//            found; or what stopped the solving
//   gas      the gas named, or null
//   given    the SI value of every given quantity, by symbol
//   steps    the solution's lines
//   notes    remarks on likely slips
//   errors   what kept it from being read: line, column, message
// Texts with the decimal mark given.
std::string WorkedJson(const std::vector<TWorkedFile>& files, char32_t decimalMark);
