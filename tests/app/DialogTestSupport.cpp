/*
 * Test helpers that let a converter dialog run with no user present. A timer answers whatever
 * modal window is up and records what it showed. A URL spy takes over desktop opens for three
 * schemes. A gate parks the conversion worker at one checkpoint by spinning on shared atomic
 * flags. Small functions write a fixture file and set or read dialog controls. The answerer and
 * spy act only while they live.
 */
#include "DialogTestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> onShown)
    : m_onShown(std::move(onShown)) {
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    // Poll runs from the event loop, which a modal window's own loop keeps spinning, so a box
    // opened by a click is answered before that click returns.
    m_timer.start(10);
}

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window that stays up after being answered is recorded again on the next tick.
    if (!modal || !modal->isVisible())
        return;
    SeenWindow window{QString::fromLatin1(modal->metaObject()->className()),
                      modal->windowTitle(),
                      {},
                      QMessageBox::NoIcon,
                      {}};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        window.text = box->text();
        window.icon = box->icon();
        window.buttons = box->standardButtons();
    }
    seen << window;
    if (m_onShown)
        m_onShown(modal);
    // Message boxes get OK, dialogs their IDOK button, other dialogs a reject as Escape would, and
    // anything else is closed.
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Ok))
        box->button(QMessageBox::Ok)->click();
    else if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("IDOK")))
        ok->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

namespace {

constexpr const char* kSpiedSchemes[] = {"http", "https", "file"};

} // namespace

UrlSpy::UrlSpy() {
    for (const char* scheme : kSpiedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
}

UrlSpy::~UrlSpy() {
    // Handlers are removed so that later opens never reach a destroyed spy.
    for (const char* scheme : kSpiedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlSpy::handle(const QUrl& url) {
    opened << url.toString(QUrl::FullyEncoded);
}

ConversionGate::ConversionGate(CConverterDlg& dlg, CConversionJob::Checkpoint at) {
    // The shared state is captured by value, which keeps it alive for the worker after the gate is
    // destroyed; checkpoints other than at pass straight through.
    dlg.m_job.SetGate([state = m_state, &job = dlg.m_job, at](CConversionJob::Checkpoint reached) {
        if (reached != at)
            return;
        state->reached = true;
        // A stop request also releases the worker, so a gate never opened cannot block stopping
        // the job.
        while (!state->open && !job.IsStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

QString WriteTestFile(const QTemporaryDir& dir, const QString& name, const std::string& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // Failing to open the file or writing fewer bytes than given aborts the test run instead of
    // returning a path.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()))
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

void TypeInto(CDialog& dlg, int nIDC, const QString& text) {
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(nIDC))->setText(text);
}

QString ControlText(const CDialog& dlg, int nIDC) {
    // Reads the generic text property, so it works for line edits and buttons alike.
    return dlg.GetDlgItem(nIDC)->property("text").toString();
}

const std::string kWorkedExampleLog = "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /index.html "
                                      "HTTP/1.0\" 200 2000 \"-\" \"Agent/1.0\"\n"
                                      "10.0.0.1 - - [10/Oct/2000:13:55:37 -0700] \"GET /a.png "
                                      "HTTP/1.0\" 200 500 \"/index.html\" \"Agent/1.0\"\n"
                                      "10.0.0.2 - guest [10/Oct/2000:13:56:00 -0700] \"POST /form "
                                      "HTTP/1.1\" 302 4096 \"-\" \"Other\"\n"
                                      "10.0.0.1 - - [10/Oct/2000:14:00:00 -0700] \"GET /b.html "
                                      "HTTP/1.0\" 404 1500 \"-\" \"Agent/1.0\"\n"
                                      "this line has no date and is skipped\n"
                                      "10.0.0.1 - - [10/Oct/2000:14:00:05 -0700] \"GET /c.html "
                                      "HTTP/1.0\" 200 3000 \"-\" \"Agent/1.0\"\n";

QStringList ModalAnswerer::Texts() const {
    QStringList texts;
    // Windows that were not message boxes add an empty string here.
    for (const SeenWindow& window : seen)
        texts << window.text;
    return texts;
}
