#pragma once

#include <QFrame>
#include <QString>

class QAbstractItemView;
class QLabel;
class QLineEdit;

// A filter field with a count beside it, shown in the bottom edge of the list it is made for
// (its parent), so that nothing of the window moves when it shows. While it shows, the list's
// rows end above it: none of them is ever behind it.
class CListFilterBar : public QFrame {
    Q_OBJECT
public:
    explicit CListFilterBar(QAbstractItemView* pList);

    // Shows the bar with text in the field and puts the focus there, after the text.
    void Open(const QString& text);
    void SelectText();
    // Empties the field (which shows every row again) and hides the bar.
    void Close();
    // Empties the field, which shows every row the filter hid, and keeps the bar.
    void ClearText();
    void SetCount(const QString& count);
    QString Text() const;

signals:
    void TextChanged(const QString& text);
    // Escape: the user wants the filter gone.
    void Dismissed();
    // Enter: the user is done typing.
    void Accepted();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Gives the list's rows the room above the bar, or all of it back; false when they had it.
    // The scroll range follows only once the list lays itself out again.
    bool KeepRowsRoom(bool bAboveBar);
    void Place();

    QAbstractItemView* m_list;
    QWidget* m_rowsArea; // the list's viewport, whose size changes with its scroll bars
    QLineEdit* m_field;
    QLabel* m_count;
};
