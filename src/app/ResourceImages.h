#pragma once

#include <QIcon>

// The icon resource with this id (IDR_MAINFRAME: the program icon, 32x32 and 16x16);
// a null icon for an id the program has no icon for.
QIcon LoadIconResource(int id);
