// Failures print texts as text, not as UTF-16 units: in quotes, in UTF-8,
// with quotes, backslashes and control characters escaped so that a pasted
// NUL or line break shows where it is.
#pragma once

#include <QString>

#include <cstdio>
#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"';
    for (const char c : text.toStdString()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out << '\\' << c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            *out << escaped;
        } else {
            *out << c;
        }
    }
    *out << '"';
}
