/*
 * Gives each test function a fresh temporary folder, settings folder and shown main window, all
 * torn down afterwards with the current directory restored.
 */
#include "DialogFixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

void DialogFixture::init() {
    // Counts and dates in one known form, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_currentDirectory = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    m_settings = std::make_unique<ScopedSettingsFolder>();
    // Created after the settings folder, so any settings the window uses land in that folder.
    m_dlg = std::make_unique<CConverterDlg>();
    m_dlg->Create();
    m_dlg->show();
}

void DialogFixture::cleanup() {
    // Reverse order: the window goes before the folders it may use.
    m_dlg.reset();
    m_settings.reset();
    m_dir.reset();
    QDir::setCurrent(m_currentDirectory);
}

QString DialogFixture::TestPath(const QString& name) const {
    return m_dir->filePath(name);
}

QString DialogFixture::WriteTestFile(const QString& name, QByteArrayView bytes) const {
    const QString path = TestPath(name);
    QFile file(path);
    // A short write counts as failure, as does a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size())
        qFatal("cannot write test file %s: %s", qPrintable(path), qPrintable(file.errorString()));
    return path;
}

QString DialogFixture::WorkedExampleLog() const {
    const QString path = TestPath(QStringLiteral("access.log"));
    // QFile::copy refuses to overwrite, so a second call in one test ends it.
    if (!QFile::copy(QStringLiteral(TALLYVANE_TEST_DATA "/worked_example.log"), path))
        qFatal("cannot copy the worked example log to %s", qPrintable(path));
    return path;
}
