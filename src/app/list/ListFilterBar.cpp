#include "app/list/ListFilterBar.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CListFilterBar::CListFilterBar(QAbstractScrollArea* pList)
    : QFrame(pList), m_rowsArea(pList->viewport()), m_field(new QLineEdit(this)),
      m_count(new QLabel(this)) {
    setObjectName(QStringLiteral("visitorFilter"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_field->setObjectName(QStringLiteral("visitorFilterField"));
    m_field->setPlaceholderText(QStringLiteral("Filter hosts"));
    m_field->setClearButtonEnabled(true);
    m_count->setObjectName(QStringLiteral("visitorFilterCount"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_count);
    connect(m_field, &QLineEdit::textChanged, this, &CListFilterBar::TextChanged);
    m_field->installEventFilter(this);
    m_rowsArea->installEventFilter(this);
    hide();
}

void CListFilterBar::Open(const QString& text) {
    m_field->setText(text);
    Place();
    show();
    raise();
    // A line edit selects its text when the focus comes by a shortcut, and the next key typed
    // would replace it.
    m_field->setFocus(Qt::OtherFocusReason);
}

void CListFilterBar::SelectText() {
    m_field->selectAll();
}

void CListFilterBar::Close() {
    m_field->clear();
    hide();
}

void CListFilterBar::SetCount(const QString& count) {
    m_count->setText(count);
}

QString CListFilterBar::Text() const {
    return m_field->text();
}

void CListFilterBar::Place() {
    // Beside the scroll bars, not under them, so that the count stays in sight.
    const QRect rows = m_rowsArea->geometry();
    const int height = sizeHint().height();
    setGeometry(rows.left(), rows.bottom() + 1 - height, rows.width(), height);
}

bool CListFilterBar::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_rowsArea && pEvent->type() == QEvent::Resize) {
        Place();
    } else if (pWatched == m_field && pEvent->type() == QEvent::KeyPress) {
        // Both keys are the field's own: the dialog would otherwise close on Escape and run its
        // default button on Enter.
        switch (static_cast<QKeyEvent*>(pEvent)->key()) {
        case Qt::Key_Escape:
            Close();
            emit Closed();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit Accepted();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(pWatched, pEvent);
}
