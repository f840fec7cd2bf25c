#pragma once

#include <QRect>

class QFont;

// A font's dialog base units in pixels: what one character cell measures on average.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};

// The horizontal base from the advance width of the 52 letters "A..Za..z": their average
// width, rounded half up, so 7 for an advance of 338 (6.5 a letter).
int HorizontalBaseUnit(int lettersAdvance);

// The base units of a font: its average letter width and its line height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// A length in pixels for a count of dialog units: units * base / divisor, rounded half away
// from zero. Horizontal lengths use divisor 4, vertical ones divisor 8.
int DialogUnitsToPixels(int units, int base, int divisor);

// A template rectangle (dialog units) in pixels for the given base units.
QRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits base);

// The font of a dialog template: the family when the system has it, else the platform's
// sans-serif, at the given size in points.
QFont DialogFont(QStringView family, int pointSize);
