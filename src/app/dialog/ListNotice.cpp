#include "app/dialog/ListNotice.h"

#include <QAbstractScrollArea>
#include <QEvent>

CListNotice::CListNotice(QAbstractScrollArea* pList) : QLabel(pList->viewport()) {
    setObjectName(QStringLiteral("visitorListNotice"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The rows area changes its size with the window and the scroll bars.
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    hide();
}

bool CListNotice::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == parentWidget() && pEvent->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QLabel::eventFilter(pWatched, pEvent);
}
