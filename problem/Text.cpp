#include "Text.h"

namespace ProblemText {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

char32_t Lower(char32_t c) noexcept
{
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
        return c + 0x20;
    }
    return c == U'Ё' ? U'ё' : c;
}

int SubscriptDigit(char32_t c) noexcept { return c >= U'₀' && c <= U'₉' ? static_cast<int>(c - U'₀') : -1; }

}  // namespace

std::u32string Decode(std::string_view utf8)
{
    std::u32string text;
    text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;  // below this the encoding is overlong
        if (lead < 0x80) {
            text += lead;
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07u, least = 0x10000;
        }
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto byte = static_cast<unsigned char>(utf8[i + k]);
            valid = IsContinuation(byte);
            c = (c << 6) | (byte & 0x3Fu);
        }
        valid = valid && c >= least && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        text += valid ? c : Replacement;
        i += valid ? length : 1;
    }
    return text;
}

std::string Encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += byte(c);
        } else if (c < 0x800) {
            out += byte(0xC0 | (c >> 6));
            out += byte(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += byte(0xE0 | (c >> 12));
            out += byte(0x80 | ((c >> 6) & 0x3F));
            out += byte(0x80 | (c & 0x3F));
        } else {
            out += byte(0xF0 | (c >> 18));
            out += byte(0x80 | ((c >> 12) & 0x3F));
            out += byte(0x80 | ((c >> 6) & 0x3F));
            out += byte(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsSpace(char32_t c) noexcept { return Fold(c) == U' '; }

char32_t Fold(char32_t c) noexcept
{
    switch (c) {
    case U'А':
        return U'A';
    case U'В':
        return U'B';
    case U'Е':
        return U'E';
    case U'К':
        return U'K';
    case U'М':
        return U'M';
    case U'Н':
        return U'H';
    case U'О':
        return U'O';
    case U'Р':
        return U'P';
    case U'С':
        return U'C';
    case U'Т':
        return U'T';
    case U'Х':
        return U'X';
    case U'а':
        return U'a';
    case U'е':
        return U'e';
    case U'к':
        return U'k';
    case U'м':
        return U'm';
    case U'о':
        return U'o';
    case U'р':
        return U'p';
    case U'с':
        return U'c';
    case U'у':
        return U'y';
    case U'х':
        return U'x';
    case U'‐':
    case U'‑':
    case U'‒':
    case U'–':
    case U'—':
    case U'−':
        return U'-';
    case U'∆':
        return U'Δ';
    case U'µ':
        return U'μ';
    case U'º':
        return U'°';
    case U'\t':
    case U'\r':
    case U'\u00A0':
    case U'\u200B':
    case U'\uFEFF':
    case U'\u2002':
    case U'\u2003':
    case U'\u2004':
    case U'\u2005':
    case U'\u2006':
    case U'\u2007':
    case U'\u2008':
    case U'\u2009':
    case U'\u200A':
    case U'\u202F':
        return U' ';
    default:
        return c;
    }
}

int SuperscriptDigit(char32_t c) noexcept
{
    switch (c) {
    case U'⁰':
        return 0;
    case U'¹':
        return 1;
    case U'²':
        return 2;
    case U'³':
        return 3;
    default:
        return c >= U'⁴' && c <= U'⁹' ? static_cast<int>(c - U'⁴') + 4 : -1;
    }
}

std::u32string Key(std::u32string_view spelling, TCase letterCase)
{
    std::u32string key;
    for (char32_t c : spelling) {
        c = Fold(letterCase == TCase::Ignored ? Lower(c) : c);
        if (const int digit = SuperscriptDigit(c) >= 0 ? SuperscriptDigit(c) : SubscriptDigit(c); digit >= 0) {
            key += U"0123456789"[digit];
        } else if (c == U'⁻' || c == U'₋') {
            key += U'-';
        } else if (c == U'⁺' || c == U'₊') {
            key += U'+';
        } else if (c != U' ' && c != U'^' && c != U'_' && c != U'.') {
            key += c;
        }
    }
    return key;
}

std::u32string Key(std::string_view utf8Spelling, TCase letterCase) { return Key(Decode(utf8Spelling), letterCase); }

}  // namespace ProblemText

namespace ProblemText {

std::string ListWithOr(const std::vector<std::string>& items)
{
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        list += (i == 0 ? "" : (i + 1 == items.size() ? " или " : ", ")) + items[i];
    }
    return list;
}

}  // namespace ProblemText
