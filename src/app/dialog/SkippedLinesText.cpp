#include "app/dialog/SkippedLinesText.h"

#include <QStringList>

#include "app/common/NumberText.h"
#include "dialogkit/TextConversion.h"

QString SkippedLinesSentence(qint64 count) {
    if (count == 1)
        return QStringLiteral("1 line was not an access-log line and was skipped.");
    return QStringLiteral("%1 lines were not access-log lines and were skipped.")
        .arg(GroupedNumber(count));
}

QString SkippedLinesDetails(const CSkippedLineTally& skipped) {
    QStringList lines;
    for (const CSkippedLineTally::Sample& sample : skipped.Samples()) {
        QString line =
            QStringLiteral("Line %1, %2")
                .arg(GroupedNumber(sample.lineNumber), ToQString(ReasonText(sample.reason)));
        if (!sample.text.empty())
            line += QStringLiteral(": ") + ToQString(sample.text);
        lines << line;
    }
    const auto listed = static_cast<qint64>(skipped.Samples().size());
    if (skipped.Total() > listed)
        lines << QStringLiteral("The first %1 of %2 skipped lines are listed.")
                     .arg(GroupedNumber(listed), GroupedNumber(skipped.Total()));
    return lines.join(QLatin1Char('\n'));
}
