#pragma once

#include "dialogkit/DialogTemplate.h"

class QWidget;

// The link control standing on a template control: the banner on a bitmap static, a link
// label (with the template's text) on a static text; null for any other kind.
QWidget* CreateLinkControl(const ControlTemplate& item, QWidget* parent);
