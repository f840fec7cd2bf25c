/*
 * Sets up the link label: an underlined font and blue text over the dialog's background.
 */
#include "controls/LinkLabel.h"

#include <QPalette>

#include "LinkUrls.h"
#include "controls/UrlSetting.h"

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent)
    : CLinkStatic(text, UrlSetting(LINK_URL), parent) {
    m_font.setUnderline(true);
    setFont(m_font);

    QPalette palette = this->palette();
    // QLabel draws its text in the WindowText role.
    palette.setColor(QPalette::WindowText, m_crText);
    setPalette(palette);
    // The dialog's background shows behind the text.
    setAutoFillBackground(false);
}
