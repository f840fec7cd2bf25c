/*
 * Composes what the completion box says of a reading. One sentence is added for each topic that
 * applies: the detected format, lines left out by site or period, the sites seen, and format
 * advice. The sentences are joined by newlines. A separate sentence describes where an update
 * started reading. Small helpers in the anonymous namespace handle plural forms and quoting, so
 * each sentence reads right for a count of one.
 */
#include "app/dialog/ReadingNotesText.h"

#include <QStringList>

#include "app/common/NumberText.h"
#include "app/options/LogFormatChoice.h"

namespace {

// The sites the box names; the rest are only counted.
constexpr std::size_t kSitesNamed = 10;

// Singular only for exactly 1: 0 gives "0 lines", 1 gives "1 line".
QString LinesText(std::int64_t lines) {
    return GroupedNumber(lines) + (lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
}

// The verb agrees with a count, so callers pass it the same number they gave LinesText.
QString LeftOut(std::int64_t lines) {
    return lines == 1 ? QStringLiteral(" was left out.") : QStringLiteral(" were left out.");
}

QString Quoted(const std::string& text) {
    return QStringLiteral("\u201C%1\u201D").arg(QString::fromStdString(text));
}

QString DetectedSentence(const DetectedFormat& detected) {
    const QString name = QString::fromStdString(detected.name);
    // With no line accepted by any known format, the name is the fallback that was used, and the
    // sentence says so rather than claiming a detection.
    if (detected.accepted == 0)
        return QStringLiteral("No known log format reads any of the first %1, so they were read "
                              "as %2.")
            .arg(LinesText(detected.logLines), name);
    return QStringLiteral("The lines were read as %1, detected from the first %2.")
        .arg(name, LinesText(detected.logLines));
}

QString SitesSentence(const CSiteTally& sites) {
    QStringList named;
    for (const CSiteTally::Site& site : sites.Largest(kSitesNamed))
        named << QStringLiteral("%1 (%2)").arg(QString::fromStdString(site.name),
                                               LinesText(site.lines));
    QString list = named.join(QStringLiteral(", "));
    // With 13 sites counted, Count() - kSitesNamed gives 3, so the list ends "and 3 more".
    if (sites.Count() > kSitesNamed)
        list += QStringLiteral(" and %1 more").arg(GroupedNumber(sites.Count() - kSitesNamed));
    return QStringLiteral("Sites: %1. To convert one of them alone, name it in Options.").arg(list);
}

QString AdviceSentence(const std::string& likelyFormat) {
    // Options shows its own label for a known format choice; an unknown name is shown as it stands
    // in both places of the sentence.
    const std::optional<LogFormatChoice> choice = LogFormatChoiceNamed(likelyFormat);
    const QString entry = choice ? LogFormatLabel(*choice) : QString::fromStdString(likelyFormat);
    return QStringLiteral("These lines look like %1; choose \u201C%2\u201D as the log format in "
                          "Options.")
        .arg(QString::fromStdString(likelyFormat), entry);
}

} // namespace

QString ReadingNotes(const std::optional<DetectedFormat>& detected, const CLineSelection& selection,
                     const std::optional<std::string>& likelyFormat) {
    const LineSelectionOptions& options = selection.Options();
    QStringList notes;
    if (detected)
        notes << DetectedSentence(*detected);
    // Lines of other sites count as left out only when a site was chosen, and lines outside the
    // period only when a since or until bound was set.
    if (options.site)
        notes << QStringLiteral("%1 of sites other than %2")
                         .arg(LinesText(selection.OtherSites()), Quoted(*options.site)) +
                     LeftOut(selection.OtherSites());
    if (options.since || options.until)
        notes << LinesText(selection.OutsidePeriod()) + QStringLiteral(" outside the period") +
                     LeftOut(selection.OutsidePeriod());
    if (!selection.Sites().Empty())
        notes << SitesSentence(selection.Sites());
    if (likelyFormat)
        notes << AdviceSentence(*likelyFormat);
    // With no note at all the result is empty.
    return notes.join(QLatin1Char('\n'));
}

QString UpdateSentence(const std::optional<UpdateStart>& start, std::int64_t linesRead,
                       const std::vector<std::string>& logs) {
    const QString lines =
        GroupedNumber(linesRead) +
        (linesRead == 1 ? QStringLiteral(" new line") : QStringLiteral(" new lines"));
    // No start means this reading began the visitor log rather than continued it.
    if (!start)
        return QStringLiteral("The visitor log was started with %1; it keeps where the reading "
                              "stopped, so that the next update reads only what follows.")
            .arg(lines);
    // start->log indexes logs, so it must be within the list's range.
    return QStringLiteral("The visitor log was updated with %1, read from byte %2 of %3 on.")
        .arg(lines, GroupedNumber(start->position.offset), Quoted(logs[start->log]));
}
