#include "Guide.h"

#include "NumberText.h"
#include "Quantities.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string UserGuide()
{
    std::ifstream file(FIZIKA_USER_GUIDE);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Guide, NumbersAndTheMarkFollowTheWindow)
{
    const std::string comma = GuideHtml(U',');
    EXPECT_TRUE(Contains(comma, "сейчас это запятая: <b>0,029</b>"));
    EXPECT_TRUE(Contains(comma, "6,02E23 — это 6,02·10²³"));
    EXPECT_TRUE(Contains(comma, "R = 8,31 Дж/(моль·К)"));

    const std::string fullStop = GuideHtml(U'.');
    EXPECT_TRUE(Contains(fullStop, "сейчас это точка: <b>0.029</b>"));
    EXPECT_TRUE(Contains(fullStop, "k = 1.38E-23 Дж/К"));
    EXPECT_FALSE(Contains(fullStop, "8,31"));

    // Any other mark is shown as it is, and cannot break the markup.
    const std::string other = GuideHtml(U'<');
    EXPECT_TRUE(Contains(other, "сейчас это «&lt;»: <b>0&lt;029</b>"));
    EXPECT_TRUE(Contains(GuideHtml(U'٫'), "сейчас это «٫»: <b>0٫029</b>"));
}

// The help is a summary of the user guide: the keys, the ticks, the meaning
// of 0 and every constant say the same in both.
TEST(Guide, SaysWhatTheUserGuideSays)
{
    const std::string guide = UserGuide();
    ASSERT_FALSE(guide.empty()) << FIZIKA_USER_GUIDE;
    const std::string help = GuideHtml(U',');
    for (const TConstantInfo& info : ConstantTable) {
        const std::string value = FormatNumber(RoundToDouble(info.value), U',') + " " + info.unit;
        EXPECT_TRUE(Contains(help, std::string(info.name) + " " + info.symbol + " = " + value)) << info.symbol;
        EXPECT_TRUE(Contains(guide, std::string(info.name) + " " + info.symbol + " | " + value)) << info.symbol;
    }
    for (const char* phrase : {"0 в ответе значит «не найдено»", "m=coust</b> ни на что не влияет",
                               "<b>Ctrl+Shift+C</b>", "<b>F1</b>", "<b>первый шаг</b>", "«Справкой»"}) {
        EXPECT_TRUE(Contains(help, phrase)) << phrase;
    }
    for (const char* phrase : {"0 в ответе значит «не найдено»", "**m=coust** ни на что не влияет", "**Ctrl+Shift+C**",
                               "**F1**", "**первый шаг**", "**Справка**"}) {
        EXPECT_TRUE(Contains(guide, phrase)) << phrase;
    }
}
