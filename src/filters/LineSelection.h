#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/AddressRange.h"
#include "filters/SiteTally.h"
#include "logline/LogRecord.h"
#include "logtime/LogInstantReader.h"

// Which lines of a log a conversion keeps, and which field is their host.
struct LineSelectionOptions {
    // The host is taken from the request header the format keeps (CLogFormat::KeepHeader) instead
    // of the client address; X-Forwarded-For's list is read past the trusted proxies.
    bool hostFromHeader = false;
    bool headerIsForwardedFor = false;
    std::vector<AddressRange> trustedProxies;
    // The period [since, until), in seconds since 1970 UTC.
    std::optional<std::int64_t> since, until;
    // The one site whose lines are kept, compared without regard to case.
    std::optional<std::string> site;
};

// Decides, line by line, whether an access-log line takes part in the conversion, so that the
// lines left out change nothing: the result is that of converting the kept lines alone. The lines
// left out are counted apart from the skipped ones, which are not access-log lines.
class CLineSelection {
public:
    // formatHasServerName: lines are counted by site, unless one site is chosen.
    void Start(const LineSelectionOptions& options, bool formatHasServerName);

    // Whether the line is kept; its host made the chosen field's. server is the line's server name
    // and header the text of the header the format keeps, as the format parser read them.
    bool Keeps(CLogRecord& record, std::string_view server, std::string_view header) {
        return !m_active || KeepsSelected(record, server, header);
    }

    // The options of the last Start.
    const LineSelectionOptions& Options() const { return m_options; }
    std::int64_t OutsidePeriod() const { return m_outsidePeriod; }
    std::int64_t OtherSites() const { return m_otherSites; }
    // The kept lines of each site, when the format logs a server name and no site is chosen.
    const CSiteTally& Sites() const { return m_sites; }

private:
    bool KeepsSelected(CLogRecord& record, std::string_view server, std::string_view header);
    bool InPeriod(const CLogRecord& record);
    void ChooseHost(CLogRecord& record, std::string_view header) const;

    LineSelectionOptions m_options;
    bool m_countsSites = false;
    bool m_active = false;
    CLogInstantReader m_instants;
    CSiteTally m_sites;
    std::int64_t m_outsidePeriod = 0;
    std::int64_t m_otherSites = 0;
};
