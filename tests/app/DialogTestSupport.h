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
#include <memory>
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

// Holds a dialog's conversion at a checkpoint (before its first line, or before its completion
// step) until the test opens it or the conversion is asked to stop, so that a test can act while
// a conversion surely runs. The held state is shared with the worker, which may outlive this.
class ConversionGate {
public:
    explicit ConversionGate(CConverterDlg& dlg,
                            CConversionJob::Checkpoint at = CConversionJob::Checkpoint::Reading);
    bool Reached() const { return m_state->reached; }
    void Open() { m_state->open = true; }

private:
    struct State {
        std::atomic<bool> reached{false};
        std::atomic<bool> open{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Writes text to a file in dir; returns its path.
QString WriteTestFile(const QTemporaryDir& dir, const QString& name, const std::string& text);

// Sets the text of a control of the dialog, as if typed.
void TypeInto(CDialog& dlg, int nIDC, const QString& text);
QString ControlText(const CDialog& dlg, int nIDC);

// Six lines: hosts A A B A, a line that does not parse, A again. Totals 3 visits, 5 pages, 8 KB;
// visitor 10.0.0.1 has 2 visits, 4 pages and 7000 bytes, 10.0.0.2 one visit of 4096 bytes.
extern const std::string kWorkedExampleLog;
