#include "app/options/ProgramSettings.h"

#include <QSettings>

namespace {

// Named here, not taken from the application object, so that every program built on this
// (the tests too) shares one file whatever its executable is called.
const QString kOrganization = QStringLiteral("Orvella");
const QString kApplication = QStringLiteral("Tallyvane");

} // namespace

QVariant RememberedValue(QAnyStringView key) {
    return QSettings(kOrganization, kApplication).value(key);
}

void Remember(QAnyStringView key, const QVariant& value) {
    QSettings(kOrganization, kApplication).setValue(key, value);
}
