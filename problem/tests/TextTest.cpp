// The reader counts columns in characters: every character one, and every
// byte that is not part of a character one too.
#include "Text.h"

#include <gtest/gtest.h>

using ProblemText::Decode;
using ProblemText::Encode;

TEST(ProblemText, DecodesEveryValidCharacter)
{
    const std::u32string text = U"m₀ = 1,6·10⁻¹⁹ Дж; ∆T 𝑇";
    EXPECT_EQ(Decode(Encode(text)), text);
}

TEST(ProblemText, AnInvalidByteIsOneReplacementCharacter)
{
    const struct {
        const char* bytes;
        std::u32string text;
    } cases[] = {
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\x80", U"\uFFFD"},                                // a lone continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // an overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", U"\uFFFD\uFFFD"},                      // cut short
        {"\xE2\x82"
         "x",
         U"\uFFFD\uFFFDx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.text) << c.bytes;
    }
}
