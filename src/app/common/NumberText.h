#pragma once

#include <QString>

// A count in the program's number form, as the command line writes it: 1000000 as "1,000,000",
// whatever the user's locale.
QString GroupedNumber(qint64 n);
