#include "Text.h"

#include "NumberText.h"

#include <utility>

namespace ProblemText {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Characters that look alike and mean the same here, each with the one it
// folds to: the Cyrillic letters that look Latin, and signs with two codes.
constexpr std::pair<char32_t, char32_t> Twins[] = {
    {U'А', U'A'}, {U'В', U'B'}, {U'Е', U'E'}, {U'К', U'K'}, {U'М', U'M'}, {U'Н', U'H'}, {U'О', U'O'}, {U'Р', U'P'},
    {U'С', U'C'}, {U'Т', U'T'}, {U'Х', U'X'}, {U'а', U'a'}, {U'е', U'e'}, {U'к', U'k'}, {U'м', U'm'}, {U'о', U'o'},
    {U'р', U'p'}, {U'с', U'c'}, {U'у', U'y'}, {U'х', U'x'}, {U'∆', U'Δ'}, {U'µ', U'μ'}, {U'º', U'°'},
};

constexpr std::u32string_view Dashes = U"‐‑‒–—−";
// Tabs, no-break, thin and zero-width spaces, and a byte order mark.
constexpr std::u32string_view Spaces =
    U"\t\r\u00A0\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u200B\u202F\uFEFF";
constexpr std::u32string_view Superscripts = U"⁰¹²³⁴⁵⁶⁷⁸⁹";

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
    for (const char32_t c : text) {
        out += EncodeUtf8(c).View();
    }
    return out;
}

bool IsSpace(char32_t c) noexcept { return Fold(c) == U' '; }

char32_t Fold(char32_t c) noexcept
{
    if (Dashes.find(c) != std::u32string_view::npos) {
        return U'-';
    }
    if (Spaces.find(c) != std::u32string_view::npos) {
        return U' ';
    }
    for (const auto& [twin, folded] : Twins) {
        if (c == twin) {
            return folded;
        }
    }
    return c;
}

int SuperscriptDigit(char32_t c) noexcept
{
    const std::size_t digit = Superscripts.find(c);
    return digit == std::u32string_view::npos ? -1 : static_cast<int>(digit);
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
