// The short guide that help opens: how to enter a problem, the two ticks,
// what 0 in an answer means, the keys, a problem typed as in a notebook, and
// the constants. Simple rich text
// (headings, paragraphs, lists, bold), so that any front end can show it.
// The full guide for students and teachers is docs/guide.ru.md; the words
// here are its words.
#pragma once

#include <string>
#include <string_view>

// The numbers in it, and the name of the mark itself, follow the window's
// decimal mark.
std::string GuideHtml(char32_t decimalMark);

// Text made safe inside HTML elements and attribute values.
std::string EscapedHtml(std::string_view text);
