#pragma once

#include <optional>
#include <string>

#include "logformat/FormatAdvice.h"
#include "cli/SkippedLinesFile.h"
#include "convert/LogConverter.h"

// The terminal's side of a conversion: a progress bar on stderr when it is a terminal, the
// totals kept for printing once the visitor log is safely written.
class CCliOwner final : public IConvertOwner {
public:
    // With replaceAnyFile, a file that is not a visitor log may be replaced too.
    CCliOwner(std::string outputPath, bool localTime, bool showProgress, bool replaceAnyFile);

    // Skipped lines go to file from now on.
    void ListSkippedLinesIn(CSkippedLinesFile* file) { m_skippedLinesFile = file; }
    // Skipped lines go to advice too from now on.
    void AdviseFormatWith(CFormatAdvice* advice) { m_formatAdvice = advice; }

    void SetProgressRange(std::int64_t n) override;
    void SetProgressPos(std::int64_t p) override;
    void ShowTotals(const std::string& visits, const std::string& pages,
                    const std::string& kilobytes) override;
    // The output path; throws when it is a file that is not a visitor log and --force was not
    // given, or when the --rejects list cannot be written out.
    std::optional<std::string> OutputPath() override;
    void CompleteConversion(const SaveOutcome& outcome) override;
    bool IsLocalTime() const override { return m_bLocalTime; }
    void ListSkippedLine(std::size_t log, std::int64_t lineNumber, SkipReason reason,
                         std::string_view line, std::string_view detail) override;

    // "Total Visitors: N" and the two lines after it.
    std::string TotalsText() const;
    // Why the visitor log could not be saved, once the conversion has ended.
    const std::optional<std::string>& SaveError() const { return m_strSaveError; }

private:
    void ClearProgressLine();

    std::string m_strOutputXml;
    bool m_bLocalTime;
    bool m_bShowProgress;
    bool m_bReplaceAnyFile;
    CSkippedLinesFile* m_skippedLinesFile = nullptr;
    CFormatAdvice* m_formatAdvice = nullptr;
    std::optional<std::string> m_strSaveError;
    std::int64_t m_nRange = 0;
    int m_nShownPercent = -1;
    std::string m_strVisits, m_strPages, m_strKilobytes;
};

// Throws CConvertError when a visitor log at visitorLog would replace a file that is something
// else, telling that --force replaces it anyway.
void RefuseToReplaceNonVisitorLog(const std::string& visitorLog);
