#pragma once

#include <QCursor>
#include <QPixmap>

#include <optional>

// Image resources of the link controls.
inline constexpr int IDC_LINK_CURSOR = 129; // the pointing hand shown over a link
inline constexpr int IDB_BANNER = 130;      // the banner across the top of the main dialog

// The cursor resource with this id, its hot spot taken from the cursor file; nothing for an id
// the program has no cursor for or a resource that cannot be read.
std::optional<QCursor> LoadCursorResource(int id);

// The bitmap resource with this id; a null pixmap for an id the program has no bitmap for.
QPixmap LoadBitmapResource(int id);
