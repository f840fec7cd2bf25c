/*
 * Makes the banner a link control showing the banner bitmap and paints it by hand: the frame
 * first, then the picture centred in the contents rectangle, with its edge rows and columns
 * stretched over the bands left around it.
 */
#include "controls/LinkBanner.h"

#include <QPainter>

#include "LinkUrls.h"
#include "controls/ControlResources.h"
#include "controls/UrlSetting.h"

CLinkBanner::CLinkBanner(QWidget* parent) : CLinkStatic(QString(), UrlSetting(BANNER_URL), parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setPixmap(LoadBitmapResource(IDB_BANNER));
}

void CLinkBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QPixmap picture = pixmap();
    // Without a bitmap only the frame is drawn.
    if (picture.isNull())
        return;
    const QRect room = contentsRect();
    // Keeps the stretched bands and a picture larger than the room off the frame just drawn.
    painter.setClipRect(room);
    // The target takes the logical size, while the source rectangles below use pixels; a 2x pixmap
    // of 200 by 100 pixels fills 100 by 50.
    QRect target(QPoint(), picture.deviceIndependentSize().toSize());
    target.moveCenter(room.center());
    const int w = picture.width();
    const int h = picture.height();
    // First the outer rows across the whole width, then the outer columns beside the picture.
    painter.drawPixmap(QRect(room.left(), room.top(), room.width(), target.top() - room.top()),
                       picture, QRect(0, 0, w, 1));
    // bottom() is inclusive, so the band starts one below it; with room rows 0 to 99 and picture
    // rows 25 to 74 the bands are 0 to 24 and 75 to 99.
    painter.drawPixmap(QRect(room.left(), target.bottom() + 1, room.width(),
                             room.bottom() - target.bottom()),
                       picture, QRect(0, h - 1, w, 1));
    painter.drawPixmap(QRect(room.left(), target.top(), target.left() - room.left(), target.height()),
                       picture, QRect(0, 0, 1, h));
    painter.drawPixmap(QRect(target.right() + 1, target.top(), room.right() - target.right(),
                             target.height()),
                       picture, QRect(w - 1, 0, 1, h));
    painter.drawPixmap(target, picture);
}
