/*
 * Turns the overlaps found between consecutive logs into one paragraph of sentences for the
 * completion box. When the logs look like a rotated set given in another order, it adds advice on
 * having them read oldest first.
 */
#include "app/dialog/LogOrderText.h"

#include <QStringList>

#include "convert/RotatedLogs.h"
#include "dialogkit/TextConversion.h"

QString LogOrderWarnings(const std::vector<LogOrderOverlap>& overlaps,
                         const std::vector<std::string>& logs) {
    if (overlaps.empty())
        return {};
    QStringList sentences;
    // Each overlap's index names the later of two logs, and overlap.log - 1 the log read just
    // before it, so the index must be at least 1.
    for (const LogOrderOverlap& overlap : overlaps)
        sentences << QStringLiteral("\u201C%1\u201D is read after \u201C%2\u201D but starts before "
                                    "it ends (%3 is earlier than %4).")
                         .arg(ToQString(logs[overlap.log]), ToQString(logs[overlap.log - 1]),
                              ToQString(overlap.firstDate), ToQString(overlap.previousLastDate));
    // The whole path lists are compared, so the advice appears only when that function's order
    // differs from the given one.
    if (OldestFirstIfRotatedSet(logs) != logs)
        sentences << QStringLiteral("If they are one rotated set, choose them together with Open, "
                                    "which lists them oldest first.");
    return sentences.join(QLatin1Char(' '));
}
