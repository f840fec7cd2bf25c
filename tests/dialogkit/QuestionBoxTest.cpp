// A question with answers of its caller's wording: what each way of closing it answers, and its
// withdrawal, which leaves it unanswered unless the answer came first.

#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

#include "dialogkit/MessageBox.h"

namespace {

// With three answers, Continue is index 2: the rows expect it as the default button and as the
// answer to Escape or the close box.
const QStringList kAnswers{"Stop Conversion", "Stop and Quit", "Continue"};

// Null when nothing modal is up or when the modal widget is not a message box.
QMessageBox* ShownBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Matches the exact text over the box's buttons; null when none matches.
QAbstractButton* ButtonWithText(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class QuestionBoxTest : public QObject {
    Q_OBJECT
private slots:
    // Set once before every row; each row checks the box title against it.
    void initTestCase() { SetMessageBoxCaption(QStringLiteral("Tallyvane")); }

    void answers_data() {
        QTest::addColumn<QString>("action"); // a button's text, or how the box is closed
        QTest::addColumn<std::optional<int>>("answer");
        QTest::newRow("first") << "Stop Conversion" << std::optional<int>(0);
        QTest::newRow("second") << "Stop and Quit" << std::optional<int>(1);
        QTest::newRow("last") << "Continue" << std::optional<int>(2);
        QTest::newRow("Escape") << "Escape" << std::optional<int>(2);
        QTest::newRow("close box") << "close box" << std::optional<int>(2);
        QTest::newRow("withdrawn") << "withdraw" << std::optional<int>();
        // The owner withdraws as the events behind the click arrive: the answer stands.
        QTest::newRow("withdrawn once answered")
            << "Stop and Quit, then withdraw" << std::optional<int>(1);
    }
    void answers() {
        QFETCH(QString, action);
        QFETCH(std::optional<int>, answer);
        QWidget owner;
        owner.show();
        CQuestionBox question(&owner, QStringLiteral("A conversion is running. Stop it?"),
                              QStringLiteral("A stopped conversion writes nothing."), kAnswers);
        QString text;
        QString informativeText;
        QString title;
        QString defaultButton;
        // A zero timer fires only once Ask runs an event loop with the box up; it records the
        // texts, then acts. A button row clicks the text before the first comma, so "Stop and
        // Quit, then withdraw" clicks "Stop and Quit".
        QTimer::singleShot(0, [&] {
            QMessageBox* box = ShownBox();
            QVERIFY(box);
            text = box->text();
            informativeText = box->informativeText();
            title = box->windowTitle();
            defaultButton = box->defaultButton()->text();
            if (action == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (action == "close box")
                box->close();
            else if (action == "withdraw")
                question.Withdraw();
            else
                ButtonWithText(*box, action.section(QStringLiteral(", "), 0, 0))->click();
        });
        // Should the box stay up, it is closed after all: the test fails, never hangs.
        bool stayed = false;
        // Ten seconds in, a box still up is withdrawn and stayed is set, which the first check
        // below reports.
        QTimer lastResort;
        lastResort.setSingleShot(true);
        connect(&lastResort, &QTimer::timeout, [&] {
            stayed = true;
            question.Withdraw();
        });
        lastResort.start(10000);

        QList<int> answered;
        bool boxUpWhenAnswered = true;
        // The callback records each answer and whether a modal box was still up when it ran.
        const std::optional<int> given = question.Ask([&](int chosen) {
            answered << chosen;
            boxUpWhenAnswered = ShownBox() != nullptr;
            // Only the answered-then-withdraw row gets here: the plain withdraw row expects no
            // answer, so its callback never runs.
            if (action.endsWith("withdraw"))
                question.Withdraw();
        });

        QVERIFY(!stayed);
        QCOMPARE(given, answer);
        // The callback runs once with what Ask returns, or not at all when Ask returns nothing.
        QCOMPARE(answered, answer ? QList<int>{*answer} : QList<int>{});
        if (answer)
            QVERIFY(!boxUpWhenAnswered);
        QCOMPARE(text, QStringLiteral("A conversion is running. Stop it?"));
        QCOMPARE(informativeText, QStringLiteral("A stopped conversion writes nothing."));
        QCOMPARE(title, QStringLiteral("Tallyvane"));
        QCOMPARE(defaultButton, QStringLiteral("Continue"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Withdrawn before it is asked, the question is never shown.
    void withdrawnBeforeAsked() {
        CQuestionBox question(nullptr, QStringLiteral("Go on?"), QString(), {"Yes", "No"});
        question.Withdraw();
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = ShownBox() != nullptr;
            if (shown)
                ShownBox()->close();
        });
        QCOMPARE(question.Ask(), std::nullopt);
        // Runs the zero timer, which has not fired if Ask returned without an event loop, so shown
        // can be checked.
        QCoreApplication::processEvents();
        QVERIFY(!shown);
    }
};

// QTEST_MAIN builds a QApplication, which message boxes need, unlike the appless dialog-unit test.
QTEST_MAIN(QuestionBoxTest)
#include "QuestionBoxTest.moc"
