#include "ResultColour.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

// As the screen shows it: eight bits a channel.
QColor Opaque8Bit(const QColor& colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor NotFoundColour(const QPalette& palette)
{
    // A palette role such as LinkVisited keeps no promise of contrast, nor
    // of differing from the text, in every theme; so the colour is worked
    // out here. Amber says "look again" without saying "error"; should the
    // theme's text itself be amber, a magenta stands in. From full
    // saturation the lightness moves away from the background, darker on a
    // light one, lighter on a dark one, until the contrast holds: black or
    // white would reach it on any background.
    const QColor background = Opaque8Bit(palette.color(QPalette::Active, QPalette::Window));
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const bool darken = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
    const auto readable = [&](double hue) {
        QColor candidate;
        for (int step = 0; step <= 50; ++step) {
            const double lightness = darken ? 0.5 - step * 0.01 : 0.5 + step * 0.01;
            candidate = Opaque8Bit(
                QColor::fromHslF(static_cast<float>(hue), 1.0f, static_cast<float>(std::clamp(lightness, 0.0, 1.0))));
            if (ContrastRatio(candidate, background) >= ReadableContrast) {
                break;
            }
        }
        return candidate;
    };
    const QColor amber = readable(30.0 / 360.0);
    const double hueGap = std::abs(amber.hslHueF() - text.hslHueF());
    const bool textLooksAmber = text.hslSaturationF() > 0.25 && std::min(hueGap, 1.0 - hueGap) < 40.0 / 360.0;
    return textLooksAmber ? readable(320.0 / 360.0) : amber;
}
