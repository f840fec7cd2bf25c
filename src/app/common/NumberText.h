#pragma once

#include <QLocale>
#include <QString>

#include <concepts>

// A count as every window writes it: grouped in the user's locale, 1000000 as "1,000,000" in
// English and "1.000.000" in German. (The totals and the list's cells are the visitor log's
// own text and are shown as they stand.)
template <std::integral Count> QString GroupedNumber(Count n) {
    return QLocale().toString(n);
}
