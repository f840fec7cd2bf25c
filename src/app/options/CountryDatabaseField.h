#pragma once

#include <QString>

#include <optional>
#include <string>

#include "dialogkit/FileChooser.h"

// The Options window's country database field, beyond its text: the check at OK and the
// chooser that Browse... opens.

// Why OK cannot take the file named: a sentence that names it and the system's reason. Nothing
// for a file that can be read, or for an empty field (the usual places). Whether the file is a
// MaxMind database is left to the windows that open it, which say so when it is not.
std::optional<QString> CountryDatabaseProblem(const std::string& path);

// The chooser for a database, opening in the folder of the file named in the field, else in the
// first of the usual folders there is.
FileDialogRequest CountryDatabaseRequest(const std::string& fieldPath);

// What the field shows while it is empty.
QString UsualCountryDatabasePlacesText();
