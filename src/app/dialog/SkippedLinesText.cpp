/*
 * Writes what the completion box says of skipped lines. It gives a summary sentence with the right
 * plural form, and a detail line for each kept sample. The log is named only when there are
 * several, and a last line notes when the samples do not cover the total.
 */
#include "app/dialog/SkippedLinesText.h"

#include <QStringList>

#include "app/common/NumberText.h"
#include "dialogkit/TextConversion.h"
#include "text/ControlCharacters.h"

QString SkippedLinesSentence(qint64 count) {
    if (count == 1)
        return QStringLiteral("1 line was not an access-log line and was skipped.");
    return QStringLiteral("%1 lines were not access-log lines and were skipped.")
        .arg(GroupedNumber(count));
}

QString SkippedLinesDetails(const CSkippedLineTally& skipped,
                            const std::vector<std::string>& logs) {
    QStringList lines;
    for (const CSkippedLineTally::Sample& sample : skipped.Samples()) {
        QString line = QStringLiteral("Line ") + GroupedNumber(sample.lineNumber);
        // With one log, naming it would repeat the same path on every line; control characters in
        // the path are escaped so each entry stays on one line.
        if (logs.size() > 1)
            line += QStringLiteral(" of \u201C%1\u201D")
                        .arg(ToQString(EscapeControlCharacters(logs[sample.log])));
        line += QStringLiteral(", ") + ToQString(ReasonText(sample.reason, sample.detail));
        if (!sample.text.empty())
            line += QStringLiteral(": ") + ToQString(sample.text);
        lines << line;
    }
    const auto listed = static_cast<qint64>(skipped.Samples().size());
    // For example, 50 samples kept of 120 skipped add "The first 50 of 120 skipped lines are
    // listed."; when the counts are equal, nothing is added.
    if (skipped.Total() > listed)
        lines << QStringLiteral("The first %1 of %2 skipped lines are listed.")
                     .arg(GroupedNumber(listed), GroupedNumber(skipped.Total()));
    return lines.join(QLatin1Char('\n'));
}
