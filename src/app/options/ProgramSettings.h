#pragma once

#include <QAnyStringView>
#include <QVariant>

// What the program remembers between runs, kept per user by QSettings
// (on Linux ~/.config/Orvella/Tallyvane.conf).
QVariant RememberedValue(QAnyStringView key);
void Remember(QAnyStringView key, const QVariant& value);
