#pragma once

#include <QFrame>
#include <QString>

class QAbstractScrollArea;
class QLabel;
class QLineEdit;

// A filter field with a count beside it, laid over the bottom edge of the rows of the list it is
// made for (its parent), so that nothing of the window moves when it shows.
class CListFilterBar : public QFrame {
    Q_OBJECT
public:
    explicit CListFilterBar(QAbstractScrollArea* pList);

    // Shows the bar with text in the field and puts the focus there, after the text.
    void Open(const QString& text);
    void SelectText();
    // Empties the field (which shows every row again) and hides the bar.
    void Close();
    void SetCount(const QString& count);
    QString Text() const;

signals:
    void TextChanged(const QString& text);
    // Escape: the bar has closed itself.
    void Closed();
    // Enter: the user is done typing.
    void Accepted();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Place();

    QWidget* m_rowsArea; // the list's viewport, whose size changes with its scroll bars
    QLineEdit* m_field;
    QLabel* m_count;
};
