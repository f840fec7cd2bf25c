#pragma once

#include <QIcon>
#include <QString>

// Icons are addressed by resource id, as templates and dialogs name them; the program tells
// which image file each of its ids stands for, since only it knows its own ids and files.

// Makes the icon file at this path (a Qt resource such as ":/res/program.ico") the icon
// resource with this id; a later call for the same id replaces it.
void RegisterIconResource(int id, const QString& path);

// The icon resource with this id, in every size its file holds; a null icon for an id that
// was never registered.
QIcon LoadIconResource(int id);
