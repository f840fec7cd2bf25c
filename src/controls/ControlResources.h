#pragma once

#include <QCursor>
#include <QPixmap>

#include <optional>

#include "Resource.h"

// The cursor resource with this id, its hot spot taken from the cursor file; nothing for an id
// the program has no cursor for or a resource that cannot be read.
std::optional<QCursor> LoadCursorResource(int id);

// The bitmap resource with this id; a null pixmap for an id the program has no bitmap for.
QPixmap LoadBitmapResource(int id);
