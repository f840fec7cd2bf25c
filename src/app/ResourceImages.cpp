/*
 * Only IDR_MAINFRAME maps to a bundled icon; other ids yield null.
 */
#include "ResourceImages.h"

#include "Resource.h"

QIcon LoadIconResource(int id) {
    if (id == IDR_MAINFRAME)
        return QIcon(QStringLiteral(":/res/tallyvane.ico"));
    return {};
}
