#pragma once

#include <QColor>
#include <QFont>

#include "controls/LinkStatic.h"

// A static text that behaves as a web link: blue and underlined in the font it is given, no
// background of its own, the hand cursor over its whole rectangle, and a left click opens its
// address (LINK_URL until SetUrl changes it).
class CLinkLabel : public CLinkStatic {
    Q_OBJECT

public:
    explicit CLinkLabel(const QString& text = {}, QWidget* parent = nullptr);

private:
    const QColor m_crText{0, 0, 255};
    // Only the underline is set here; family and size stay those of the parent (the dialog's
    // font) and follow it when it changes.
    QFont m_font;
};
