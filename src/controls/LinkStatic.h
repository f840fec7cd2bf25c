#pragma once

#include <QCursor>
#include <QLabel>
#include <QString>

// What the link label and the banner share: a static control with the hand cursor over its
// whole rectangle whose left click opens an address.
class CLinkStatic : public QLabel {
    Q_OBJECT

public:
    // Replaces the address. An empty one makes the next click open the control's own text,
    // which then stays the address.
    void SetUrl(const QString& strUrl);

protected:
    CLinkStatic(const QString& text, const QString& strUrl, QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnSetCursor();
    void OnLButtonDown();

    QCursor m_hCursor;
    QString m_strUrl;
};
