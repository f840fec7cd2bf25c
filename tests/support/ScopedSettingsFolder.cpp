#include "ScopedSettingsFolder.h"

#include <QSettings>

ScopedSettingsFolder::ScopedSettingsFolder() {
    if (!m_dir.isValid())
        qFatal("cannot make a settings folder for the test: %s", qPrintable(m_dir.errorString()));
    // On Linux the native format is the INI file; both are set so that neither can slip past.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_dir.path());
}
