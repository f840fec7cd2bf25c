/*
 * Turns dialog units into pixels: BaseUnitsOf measures a font's average letter width and line
 * height, and MapDialogRect scales horizontal values by a quarter of the first and vertical ones
 * by an eighth of the second.
 */
#include "DialogUnits.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

// Twice the average is truncated first: an advance of 330 gives 12, then (12 + 1) / 2 = 6.
int HorizontalBaseUnit(int lettersAdvance) {
    // Twice the average is rounded by adding one and halving, as the dialog manager does.
    return (lettersAdvance / 26 + 1) / 2;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {HorizontalBaseUnit(advance), metrics.height()};
}

int DialogUnitsToPixels(int units, int base, int divisor) {
    // The 64-bit product cannot overflow; for 6 units, base 7, divisor 4 this gives (42 + 2) / 4 =
    // 11, and for -6 units it gives (-42 - 2) / 4 = -11.
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

QRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits base) {
    return {DialogUnitsToPixels(x, base.cx, 4), DialogUnitsToPixels(y, base.cy, 8),
            DialogUnitsToPixels(cx, base.cx, 4), DialogUnitsToPixels(cy, base.cy, 8)};
}

QFont DialogFont(QStringView family, int pointSize) {
    QFont font = QFontDatabase::hasFamily(family.toString())
                     ? QFont(family.toString())
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    return font;
}
