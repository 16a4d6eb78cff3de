// The colour of a result line whose quantity was not found: its 0 must not
// pass for an answer, yet stay as readable as the rest of the window.
#pragma once

#include <QColor>
#include <QPalette>

// The contrast ratio of two opaque colours by their relative luminance, as
// the accessibility guidelines define it: from 1 (the same) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The lowest contrast a not-found result keeps against its background: that
// of body text in the guidelines (level AA).
inline constexpr double ReadableContrast = 4.5;

// An amber for the palette's window background: dark on a light theme, light
// on a dark one, and never the colour of the window's own text.
QColor NotFoundColour(const QPalette& palette);
