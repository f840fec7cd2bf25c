#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <string>

#include "app/ConverterDlg.h"

class QWidget;

// What one modal window looked like when it was answered.
struct SeenWindow {
    QString className;
    QString title;
    QString text; // a message box's text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers every modal window that appears while it lives (OK for message boxes, the IDOK
// button or Escape for dialogs) and writes down what it saw, so that no test can hang on a box.
// onShown runs first, while the window is still up.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> onShown = {});

    QList<SeenWindow> seen;
    // The texts of the message boxes seen, in order.
    QStringList Texts() const;

private:
    void Poll();

    std::function<void(QWidget*)> m_onShown;
    QTimer m_timer;
};

// Records the files and addresses handed to the desktop (http, https and file URLs) instead of
// opening them, for as long as it lives.
class UrlSpy : public QObject {
    Q_OBJECT
public:
    UrlSpy();
    ~UrlSpy() override;
    UrlSpy(const UrlSpy&) = delete;
    UrlSpy& operator=(const UrlSpy&) = delete;

    QStringList opened; // fully encoded

public slots:
    void handle(const QUrl& url);
};

// A dialog whose conversion halts before its first line (or before its completion step) until
// the test opens the gate or asks it to stop, so that a test can act while a conversion is
// surely running.
class GatedConverterDlg : public CConverterDlg {
public:
    explicit GatedConverterDlg(bool atCompletion = false) : m_bAtCompletion(atCompletion) {}
    // The worker calls this object's overrides, so it must end before this part goes.
    ~GatedConverterDlg() override { StopConversion(); }

    bool IsLocalTime() const override;
    std::optional<std::string> OutputPath() override;

    mutable std::atomic<bool> reached{false};
    std::atomic<bool> open{false};

private:
    void Halt() const;

    const bool m_bAtCompletion;
};

// Writes text to a file in dir; returns its path.
QString WriteTestFile(const QTemporaryDir& dir, const QString& name, const std::string& text);

// Sets the text of a control of the dialog, as if typed.
void TypeInto(CDialog& dlg, int nIDC, const QString& text);
QString ControlText(const CDialog& dlg, int nIDC);

// Six lines: hosts A A B A, a line that does not parse, A again. Totals 3 visits, 5 pages, 8 KB;
// visitor 10.0.0.1 has 2 visits, 4 pages and 7000 bytes, 10.0.0.2 one visit of 4096 bytes.
extern const std::string kWorkedExampleLog;
