#pragma once

#include "dialogkit/DialogTemplate.h"

// Dialog template 102, the main window.
extern const DialogTemplate kConverterDialogTemplate;

// Dialog template 100, the About box.
extern const DialogTemplate kAboutDialogTemplate;

// Dialog template 103, the Options window.
extern const DialogTemplate kOptionsDialogTemplate;
