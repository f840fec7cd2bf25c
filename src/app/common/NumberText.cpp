/*
 * Writes a 64-bit count grouped as US English writes it, whatever the user's locale.
 */
#include "app/common/NumberText.h"

#include <QLocale>

QString GroupedNumber(qint64 n) {
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(n);
}
