#pragma once

#include <QLabel>

class QAbstractScrollArea;

// A line of text across the middle of a list's rows area, telling why the list shows no rows
// ("Reading..."). Hidden until shown; clicks pass through it to the list.
class CListNotice : public QLabel {
    Q_OBJECT
public:
    explicit CListNotice(QAbstractScrollArea* pList);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
