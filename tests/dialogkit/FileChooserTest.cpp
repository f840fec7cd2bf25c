// The real file chooser, driven as a user drives it: the folder it opens in, the name it returns
// for a typed name, the default suffix, and its question before a file is replaced.

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

#include "dialogkit/FileChooser.h"

namespace {

// Types a name into the chooser (a null name: leaves what it offers) and accepts it, answers
// its question with reply, and cancels
// the chooser when it stays up after that, as a user who gives up does. A chooser that ignores
// its answer is cancelled after a second, which fails the test.
class ChooserUser : public QObject {
public:
    ChooserUser(QString name, QMessageBox::StandardButton reply)
        : m_name(std::move(name)), m_reply(reply) {
        connect(&m_timer, &QTimer::timeout, this, &ChooserUser::Poll);
        m_timer.start(10);
    }

    QStringList questions;
    bool gaveUp = false;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            questions << box->text();
            box->button(m_reply)->click();
            m_pollsSinceTyped = 0;
        } else if (auto* chooser = qobject_cast<QFileDialog*>(modal);
                   chooser && chooser->isVisible()) {
            if (!m_typed) {
                if (!m_name.isNull())
                    chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(m_name);
                m_typed = true;
                // As the Save or Open button does; queued, since the chooser asks its question
                // from inside, and this poll must be free to answer it.
                QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
            } else if (!questions.isEmpty() || ++m_pollsSinceTyped > 100) {
                gaveUp = true;
                chooser->reject();
            }
        }
    }

    QString m_name;
    QMessageBox::StandardButton m_reply;
    QTimer m_timer;
    bool m_typed = false;
    int m_pollsSinceTyped = 0;
};

} // namespace

class FileChooserTest : public QObject {
    Q_OBJECT
private slots:
    void typedName_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("existing"); // a file in the folder before; empty for none
        QTest::addColumn<QString>("typed");    // relative to the folder the chooser starts in
        QTest::addColumn<QMessageBox::StandardButton>("reply");
        QTest::addColumn<QString>("question"); // the file it names; empty: no question
        QTest::addColumn<QString>("chosen");   // empty: cancelled

        const auto none = QMessageBox::NoButton;
        QTest::newRow("Save: report gets .xml")
            << true << QString() << "report" << none << QString() << "report.xml";
        QTest::newRow("Save: report.txt unchanged")
            << true << QString() << "report.txt" << none << QString() << "report.txt";
        QTest::newRow("Save: a dot in the folder is no extension")
            << true << "logs.old/other"
            << "logs.old/report" << none << QString() << "logs.old/report.xml";
        QTest::newRow("Save over report.xml: replace")
            << true << "report.xml"
            << "report" << QMessageBox::Yes << "report.xml"
            << "report.xml";
        QTest::newRow("Save over report.xml: keep it, give up")
            << true << "report.xml"
            << "report" << QMessageBox::No << "report.xml" << QString();
        QTest::newRow("Save: only report exists, nothing to replace")
            << true << "report"
            << "report" << none << QString() << "report.xml";
        QTest::newRow("Open: access_log unchanged")
            << false << "access_log"
            << "access_log" << none << QString() << "access_log";
        QTest::newRow("Open: no suffix for a file to read")
            << false << QString() << "report" << none << QString() << "report";
    }
    void typedName() {
        QFETCH(bool, save);
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QMessageBox::StandardButton, reply);
        QFETCH(QString, question);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        if (!existing.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(existing).path()));
            QFile file(dir.filePath(existing));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const FileDialogRequest request{save ? FileDialogMode::Save : FileDialogMode::Open,
                                        QStringLiteral("Xml Files (*.xml)"),
                                        save ? QStringLiteral("xml") : QString(), dir.path()};
        // Typed as a name in the folder the chooser opens in.
        ChooserUser user(typed, reply);

        const std::optional<QString> result = ChooseFile(nullptr, request);

        QCOMPARE(result.value_or(QString()), chosen.isEmpty() ? QString() : dir.filePath(chosen));
        QCOMPARE(user.questions.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QVERIFY2(user.questions[0].contains(question), qPrintable(user.questions[0]));
        QCOMPARE(user.gaveUp, chosen.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Accepted as it opens, the chooser for a file to write returns the name it was asked to
    // offer, in the folder it opened in.
    void proposedName() {
        QTemporaryDir dir;
        const FileDialogRequest request{FileDialogMode::Save, QStringLiteral("CSV Files (*.csv)"),
                                        QStringLiteral("csv"), dir.path(),
                                        QStringLiteral("visitors.csv")};
        ChooserUser user(QString(), QMessageBox::NoButton);

        const std::optional<QString> result = ChooseFile(nullptr, request);

        QCOMPARE(result.value_or(QString()), dir.filePath(QStringLiteral("visitors.csv")));
        QVERIFY(user.questions.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(FileChooserTest)
#include "FileChooserTest.moc"
