#pragma once

#include <functional>
#include <unordered_map>

#include "dialogkit/DialogTemplate.h"

class QDialog;
class QWidget;

// Makes the widget of one template control; null leaves the control to the standard one.
// Dialogs hand the builder their own factory to put custom classes on chosen ids.
using ControlFactory = std::function<QWidget*(const ControlTemplate& item, QWidget* parent)>;

// The standard widget of a control kind, with the template's text and no position yet.
QWidget* CreateStandardControl(const ControlTemplate& item, QWidget* parent);

// Gives the dialog the template's caption, font and size, then creates its controls in
// template order (so that the tab order follows it) at their positions in pixels. Each widget
// is named after its resource name. Returns the controls that have an id, by id.
std::unordered_map<int, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& tmpl,
                                              const ControlFactory& create);
