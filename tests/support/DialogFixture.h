#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "app/dialog/ConverterDlg.h"
#include "support/ScopedSettingsFolder.h"

// What every test of the main window starts from. Before each test function (and each row of a
// data-driven one): an empty temporary folder, settings of its own with nothing remembered, the
// English locale, and a main window, created and shown. Afterwards all are gone and the current directory is the
// one from before, whatever the test did.
class DialogFixture : public QObject {
    Q_OBJECT
protected:
    CConverterDlg& Dlg() const { return *m_dlg; }
    // Ends the window now, as quitting the program does.
    void DestroyDialog() { m_dlg.reset(); }

    // The test's folder, and a path in it.
    QString TestFolder() const { return m_dir->path(); }
    QString TestPath(const QString& name) const;
    // Writes bytes to a file in the test's folder; returns its path.
    QString WriteTestFile(const QString& name, QByteArrayView bytes) const;
    // tests/data/worked_example.log, copied into the test's folder as access.log: hosts
    // A A B A, a line that does not parse, A again. Totals 3 visits, 5 pages, 8 KB; visitor
    // 10.0.0.1 has 2 visits, 4 pages and 7000 bytes, 10.0.0.2 one visit of 4096 bytes.
    QString WorkedExampleLog() const;

private slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedSettingsFolder> m_settings;
    std::unique_ptr<CConverterDlg> m_dlg;
    QString m_currentDirectory;
};
