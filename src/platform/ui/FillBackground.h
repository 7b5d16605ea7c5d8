#pragma once

#include <QColor>

class QPalette;
class QWidget;

// Paints a window or panel in one colour behind its controls, and gives its palette text, link,
// box and button colours that can be read on that ground whatever the desktop's theme: a dark
// theme's light text on our light grounds would vanish.
void fillBackground(QWidget *widget, const QColor &colour);

// The same colours set on a palette, for every colour group.
void setReadableColours(QPalette &palette, const QColor &ground);

// Sets the widget's text colour (its window text, text and button text) and nothing else.
void setTextColour(QWidget *widget, const QColor &colour);

namespace Contrast {
// The relative luminance of a colour as WCAG 2 defines it, 0 (black) to 1 (white).
double luminance(const QColor &colour);
// WCAG 2's contrast ratio of two colours, from 1 to 21; text needs 4.5 or more.
double ratio(const QColor &a, const QColor &b);
// Black or white, whichever stands out more on the ground.
QColor textOn(const QColor &ground);
} // namespace Contrast
