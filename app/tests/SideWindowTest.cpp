// Where the side windows go, and the colour of a result not found: the
// rules alone, for screens and themes the test machine does not have.
#include "SideWindow.h"
#include "ResultColour.h"

#include <QPalette>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace {

// The main window where it opens, frame included.
const QRect Owner(99, 89, 594, 498);

TEST(PlaceBeside, RightWhereThereIsRoomElseLeftElseNarrowed)
{
    struct TCase {
        const char* name;
        QRect owner;
        QSize wanted;
        QRect screen;
        QRect expected;
    };
    const TCase cases[] = {
        {"room on the right", Owner, {500, 200}, {0, 0, 1366, 768}, {701, 89, 500, 200}},
        {"exactly room on the right", Owner, {1366 - 701, 200}, {0, 0, 1366, 768}, {701, 89, 665, 200}},
        {"a pixel short on the right: left", {700, 89, 594, 498}, {600, 200}, {0, 0, 1366, 768}, {92, 89, 600, 200}},
        {"room on neither side: narrowed on the right", Owner, {500, 200}, {0, 0, 1024, 768}, {701, 89, 323, 200}},
        {"roomier on the left: narrowed there", {400, 89, 594, 498}, {500, 200}, {0, 0, 1024, 768}, {0, 89, 392, 200}},
        {"too little room anywhere: at the screen's edge", Owner, {500, 200}, {0, 0, 800, 600}, {300, 89, 500, 200}},
        {"taller than the screen", Owner, {500, 900}, {0, 0, 1366, 768}, {701, 0, 500, 768}},
        {"level with the owner, up as far as needed",
         {99, 500, 594, 200},
         {500, 400},
         {0, 0, 1366, 768},
         {701, 368, 500, 400}},
        {"a second screen to the right", {1379, 89, 594, 498}, {500, 200}, {1280, 0, 1920, 1080}, {1981, 89, 500, 200}},
        {"below a top panel", {99, 10, 594, 498}, {500, 200}, {0, 28, 1366, 740}, {701, 28, 500, 200}},
    };
    for (const TCase& c : cases) {
        const QRect placed = TSideWindow::PlaceBeside(c.owner, c.wanted, c.screen);
        EXPECT_EQ(placed, c.expected) << c.name;
        EXPECT_TRUE(c.screen.contains(placed)) << c.name;
        if (c.expected.left() != c.screen.right() + 1 - c.expected.width()) {
            EXPECT_FALSE(placed.intersects(c.owner)) << c.name;
        }
    }
}

TEST(ResultColour, ContrastRatioIsTheGuidelinesOne)
{
    // #767676 is the lightest grey that body text may have on white.
    EXPECT_GE(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), ReadableContrast);
    EXPECT_LT(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), ReadableContrast);
    EXPECT_EQ(ContrastRatio(Qt::white, QColor(0x76, 0x76, 0x76)), ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white));
    EXPECT_EQ(ContrastRatio(Qt::red, Qt::red), 1.0);
    EXPECT_GT(ContrastRatio(Qt::black, Qt::white), 20.99);
}

QPalette Theme(const QColor& window, const QColor& text)
{
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// Readable on every background, light, mid or dark, and never the text's
// own colour.
TEST(ResultColour, NotFoundKeepsItsContrastInEveryTheme)
{
    const QPalette themes[] = {
        Theme(Qt::white, Qt::black),
        Theme(QColor(0xef, 0xef, 0xef), Qt::black),  // Fusion, light
        Theme(QColor(0x76, 0x76, 0x76), Qt::white),  // the hardest grey
        Theme(QColor(0x80, 0x80, 0x80), Qt::black),
        Theme(QColor(0x35, 0x35, 0x35), Qt::white),  // Fusion, dark
        Theme(Qt::black, QColor(0xdd, 0xdd, 0xdd)),
        Theme(QColor(0x00, 0x2b, 0x36), QColor(0x83, 0x94, 0x96)),  // a blue-green dark theme
        Theme(QColor(0xfd, 0xf6, 0xe3), QColor(0x65, 0x7b, 0x83)),  // its light twin
    };
    for (const QPalette& theme : themes) {
        const QColor background = theme.color(QPalette::Window);
        const QColor text = theme.color(QPalette::WindowText);
        const QColor colour = NotFoundColour(theme);
        EXPECT_GE(ContrastRatio(colour, background), ReadableContrast) << background.name().toStdString();
        EXPECT_NE(colour.rgb(), text.rgb()) << background.name().toStdString();
        EXPECT_GT(colour.hslSaturationF(), 0.5f) << background.name().toStdString();
    }
}

// A theme whose text is amber itself gets another hue.
TEST(ResultColour, AThemeWithAmberTextGetsAnotherHue)
{
    const QPalette light = Theme(Qt::white, QColor(0x9a, 0x4d, 0x00));
    const QPalette dark = Theme(Qt::black, QColor(0xff, 0xb0, 0x60));
    for (const QPalette& theme : {light, dark}) {
        const QColor colour = NotFoundColour(theme);
        const double gap = std::abs(colour.hslHueF() - theme.color(QPalette::WindowText).hslHueF());
        EXPECT_GT(std::min(gap, 1.0 - gap), 60.0 / 360.0) << colour.name().toStdString();
        EXPECT_GE(ContrastRatio(colour, theme.color(QPalette::Window)), ReadableContrast);
    }
    EXPECT_EQ(NotFoundColour(Theme(Qt::white, Qt::black)).hslHue(), 30);
}

}  // namespace
