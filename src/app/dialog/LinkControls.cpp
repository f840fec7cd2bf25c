/*
 * Builds the link widget that stands in for one control of a dialog template, choosing by the
 * control's kind. The result is parented to parent; only bitmap statics and static texts get one,
 * and every other kind gets null.
 */
#include "app/dialog/LinkControls.h"

#include "controls/LinkBanner.h"
#include "controls/LinkLabel.h"
#include "dialogkit/TextConversion.h"

QWidget* CreateLinkControl(const ControlTemplate& item, QWidget* parent) {
    switch (item.kind) {
    case ControlKind::BitmapStatic:
        return new CLinkBanner(parent);
    case ControlKind::StaticText: {
        auto* label = new CLinkLabel(ToQString(item.text), parent);
        // Laid out as every other static text of the template.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    default:
        return nullptr;
    }
}
