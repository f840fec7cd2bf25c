/*
 * Builds the one-line note on skipped lines from the tally's total and its first sample, naming
 * the rejects list, or the option that would write one.
 */
#include "cli/SkippedLinesNote.h"

std::string SkippedLinesNote(const CSkippedLineTally& skipped, std::int64_t linesRead,
                             const std::vector<std::string>& accessLogs,
                             const std::optional<std::string>& rejectsPath,
                             std::string_view formatAdvice) {
    if (skipped.Total() == 0)
        return {};
    const CSkippedLineTally::Sample& first = skipped.Samples().front();
    const std::string lister = rejectsPath ? "'" + *rejectsPath + "'" : "--rejects FILE";
    // first.log indexes accessLogs; the log is named only when several were given, so the note for
    // a single log stays shorter.
    const std::string inLog = accessLogs.size() > 1 ? " of '" + accessLogs[first.log] + "'" : "";
    return "skipped " + WithThousandsSeparators(skipped.Total()) + " of " +
           WithThousandsSeparators(linesRead) +
           " lines that are not access-log lines (first: line " +
           WithThousandsSeparators(first.lineNumber) + inLog + ", " +
           ReasonText(first.reason, first.detail) + "); " + lister + " lists them" +
           (formatAdvice.empty() ? "" : "; " + std::string(formatAdvice));
}
