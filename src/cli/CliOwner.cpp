/*
 * Shows a conversion's progress on standard error as a 40-column bar, redrawn only when its whole
 * percent changes, and keeps the totals text. It passes skipped lines to the --rejects list and
 * the format advice when those are set. OutputPath runs before the visitor log is written: it
 * clears the bar, checks the target again and flushes the list first.
 */
#include "cli/CliOwner.h"

#include <cstdio>

#include "convert/ConvertError.h"
#include "convert/OutputPathCheck.h"

CCliOwner::CCliOwner(std::string outputPath, bool localTime, bool showProgress, bool replaceAnyFile)
    : m_strOutputXml(std::move(outputPath)), m_bLocalTime(localTime), m_bShowProgress(showProgress),
      m_bReplaceAnyFile(replaceAnyFile) {}

void RefuseToReplaceNonVisitorLog(const std::string& visitorLog) {
    if (WouldReplaceNonVisitorLog(visitorLog))
        throw CConvertError("will not replace '" + visitorLog +
                            "': it exists and is not a visitor log (--force replaces it anyway)");
}

void CCliOwner::SetProgressRange(std::int64_t n) {
    m_nRange = n;
    // -1 means no percent is on screen yet, so the next SetProgressPos draws and ClearProgressLine
    // knows there is nothing to erase.
    m_nShownPercent = -1;
}

void CCliOwner::SetProgressPos(std::int64_t p) {
    if (!m_bShowProgress || m_nRange <= 0)
        return;
    // With range 200 and position 50, percent is 25 and filled is 10: ten '#' then 30 blanks of
    // padding, then " 25%"; positions past the range stay at 100.
    const int percent = static_cast<int>(std::min<std::int64_t>(100, p * 100 / m_nRange));
    if (percent == m_nShownPercent)
        return;
    m_nShownPercent = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 kWidth - filled, "", percent);
    std::fflush(stderr);
}

void CCliOwner::ClearProgressLine() {
    if (m_bShowProgress && m_nShownPercent >= 0) {
        // Carriage return and erase-to-end-of-line wipe the bar so that later messages start on a
        // clean line.
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_nShownPercent = -1;
    }
}

void CCliOwner::ShowTotals(const std::string& visits, const std::string& pages,
                           const std::string& kilobytes) {
    m_strVisits = visits;
    m_strPages = pages;
    m_strKilobytes = kilobytes;
}

std::optional<std::string> CCliOwner::OutputPath() {
    ClearProgressLine();
    // The bar is not drawn again for the end of the conversion.
    m_bShowProgress = false;
    // Asked again: the file may have come into being while the log was read.
    if (!m_bReplaceAnyFile)
        RefuseToReplaceNonVisitorLog(m_strOutputXml);
    // A list that cannot be written out stops the conversion before the visitor log is replaced.
    if (m_skippedLinesFile)
        m_skippedLinesFile->Flush();
    return m_strOutputXml;
}

void CCliOwner::ListSkippedLine(std::size_t log, std::int64_t lineNumber, SkipReason reason,
                                std::string_view line, std::string_view detail) {
    if (m_skippedLinesFile)
        m_skippedLinesFile->Add(log, lineNumber, reason, line, detail);
    if (m_formatAdvice)
        m_formatAdvice->AddSkippedLine(log, lineNumber, line);
}

void CCliOwner::CompleteConversion(const SaveOutcome& outcome) {
    m_strSaveError = outcome.error;
}

std::string CCliOwner::TotalsText() const {
    return "Total Visitors: " + m_strVisits + "\nTotal Pages: " + m_strPages +
           "\nTotal KB: " + m_strKilobytes + "\n";
}
