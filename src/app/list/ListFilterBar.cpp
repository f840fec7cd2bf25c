#include "app/list/ListFilterBar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// A scroll area lets only its own kind reach the margins around its rows area; the list is a
// table the dialog made, not one of this program's classes.
class ViewportMargins : public QAbstractScrollArea {
public:
    static QMargins Get(const QAbstractScrollArea& area) {
        return (area.*&ViewportMargins::viewportMargins)();
    }
    static void Set(QAbstractScrollArea& area, const QMargins& margins) {
        const auto set = static_cast<void (QAbstractScrollArea::*)(const QMargins&)>(
            &ViewportMargins::setViewportMargins);
        (area.*set)(margins);
    }
};

} // namespace

CListFilterBar::CListFilterBar(QAbstractItemView* pList)
    : QFrame(pList), m_list(pList), m_rowsArea(pList->viewport()), m_field(new QLineEdit(this)),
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
    show();
    raise();
    if (KeepRowsRoom(true))
        m_list->doItemsLayout();
    // Shown again on the same rows, the list had its room already.
    Place();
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
    if (KeepRowsRoom(false))
        m_list->doItemsLayout();
}

void CListFilterBar::ClearText() {
    m_field->clear();
}

void CListFilterBar::SetCount(const QString& count) {
    m_count->setText(count);
}

QString CListFilterBar::Text() const {
    return m_field->text();
}

bool CListFilterBar::KeepRowsRoom(bool bAboveBar) {
    QMargins margins = ViewportMargins::Get(*m_list);
    const int bottom = bAboveBar ? sizeHint().height() : 0;
    if (margins.bottom() == bottom)
        return false;
    margins.setBottom(bottom);
    ViewportMargins::Set(*m_list, margins);
    return true;
}

void CListFilterBar::Place() {
    // In the room the list keeps below its rows, beside the scroll bars rather than under them,
    // so that the count stays in sight.
    const QRect rows = m_rowsArea->geometry();
    const int height = sizeHint().height();
    setGeometry(rows.left(), rows.bottom() + 1, rows.width(), height);
}

bool CListFilterBar::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_rowsArea && pEvent->type() == QEvent::Resize) {
        // A table sets its rows area's margins afresh whenever it lays itself out (its rows or
        // headings changed), dropping the bar's room. Given back here, before the table reads
        // the area's new size, its scroll range still fits the rows above the bar.
        if (!isHidden())
            KeepRowsRoom(true);
        Place();
    } else if (pWatched == m_field && pEvent->type() == QEvent::KeyPress) {
        // Both keys are the field's own: the dialog would otherwise close on Escape and run its
        // default button on Enter.
        switch (static_cast<QKeyEvent*>(pEvent)->key()) {
        case Qt::Key_Escape:
            emit Dismissed();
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
