#include "controls/LinkStatic.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include "controls/ControlResources.h"

CLinkStatic::CLinkStatic(const QString& text, const QString& strUrl, QWidget* parent)
    : QLabel(text, parent), m_strUrl(strUrl) {
    OnSetCursor();
}

void CLinkStatic::SetUrl(const QString& strUrl) {
    m_strUrl = strUrl;
}

void CLinkStatic::OnSetCursor() {
    // Without the cursor resource the ordinary arrow stays; clicks still work.
    if (const auto cursor = LoadCursorResource(IDC_LINK_CURSOR)) {
        m_hCursor = *cursor;
        setCursor(m_hCursor);
    }
}

void CLinkStatic::OnLButtonDown() {
    if (m_strUrl.isEmpty())
        m_strUrl = text();
    // A bare host name such as "www.orvella.example" becomes a web address, as the shell would
    // take it; a full address passes unchanged. A failure to open is not reported.
    if (const QUrl url = QUrl::fromUserInput(m_strUrl); url.isValid())
        QDesktopServices::openUrl(url);
}

void CLinkStatic::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown();
        event->accept();
    }
}
