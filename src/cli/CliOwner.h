#pragma once

#include <string>

#include "convert/LogConverter.h"

// The terminal's side of a conversion: a progress bar on stderr when it is a terminal, the
// totals kept for printing once the visitor log is safely written.
class CCliOwner final : public IConvertOwner {
public:
    // With replaceAnyFile, a file that is not a visitor log may be replaced too.
    CCliOwner(std::string outputPath, bool localTime, bool showProgress, bool replaceAnyFile);

    // The converter whose document the completion step saves.
    void Attach(CLogConverter& converter) { m_pConverter = &converter; }

    void SetProgressRange(std::int64_t n) override;
    void SetProgressPos(std::int64_t p) override;
    void ShowTotals(const std::string& visits, const std::string& pages,
                    const std::string& kilobytes) override;
    void CompleteConversion() override;
    bool IsLocalTime() const override { return m_bLocalTime; }

    // "Total Visitors: N" and the two lines after it.
    std::string TotalsText() const;

private:
    void ClearProgressLine();

    std::string m_strOutputXml;
    bool m_bLocalTime;
    bool m_bShowProgress;
    bool m_bReplaceAnyFile;
    CLogConverter* m_pConverter = nullptr;
    std::int64_t m_nRange = 0;
    int m_nShownPercent = -1;
    std::string m_strVisits, m_strPages, m_strKilobytes;
};

// Throws CConvertError when a visitor log at visitorLog would replace a file that is something
// else, telling that --force replaces it anyway.
void RefuseToReplaceNonVisitorLog(const std::string& visitorLog);
