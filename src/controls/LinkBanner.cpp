#include "controls/LinkBanner.h"

#include "LinkUrls.h"
#include "controls/ControlResources.h"
#include "controls/UrlSetting.h"

CLinkBanner::CLinkBanner(QWidget* parent) : CLinkStatic(QString(), UrlSetting(BANNER_URL), parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setPixmap(LoadBitmapResource(IDB_BANNER));
}
