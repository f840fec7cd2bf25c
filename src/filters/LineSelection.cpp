#include "filters/LineSelection.h"

#include <algorithm>
#include <cctype>

#include "filters/ForwardedFor.h"

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void CLineSelection::Start(const LineSelectionOptions& options, bool formatHasServerName) {
    m_options = options;
    m_countsSites = formatHasServerName && !options.site;
    m_active =
        options.hostFromHeader || options.since || options.until || options.site || m_countsSites;
    m_instants = {};
    m_sites.Clear();
    m_outsidePeriod = m_otherSites = 0;
}

bool CLineSelection::KeepsSelected(CLogRecord& record, std::string_view server,
                                   std::string_view header) {
    if (m_options.site && !EqualsIgnoringCase(server, *m_options.site)) {
        ++m_otherSites;
        return false;
    }
    if (!InPeriod(record)) {
        ++m_outsidePeriod;
        return false;
    }
    // A W3C log whose "#Fields:" line names no site gives lines without one.
    if (m_countsSites && !server.empty())
        m_sites.Add(server);
    if (m_options.hostFromHeader)
        ChooseHost(record, header);
    return true;
}

bool CLineSelection::InPeriod(const CLogRecord& record) {
    if (!m_options.since && !m_options.until)
        return true;
    // Every form a record keeps its date in, the local ones too, names the log's own instant.
    const std::optional<std::int64_t> instant = m_instants.Read(record.m_strDate);
    return instant && (!m_options.since || *instant >= *m_options.since) &&
           (!m_options.until || *instant < *m_options.until);
}

void CLineSelection::ChooseHost(CLogRecord& record, std::string_view header) const {
    std::optional<std::string_view> host;
    if (m_options.headerIsForwardedFor)
        host = PickForwardedAddress(header, m_options.trustedProxies);
    else if (!header.empty() && header != "-")
        host = header;
    // A format without a client address has nothing else to fall back on.
    if (host)
        record.m_strHost.assign(*host);
    else if (record.m_strHost.empty())
        record.m_strHost.assign(header);
}
