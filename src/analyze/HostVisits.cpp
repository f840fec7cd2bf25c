/*
 * Reads one host's visits from a visitor log. The file is loaded in outline, and only visitor
 * elements whose host matches are expanded below the visitor level. The loaded tree is then walked
 * from dataroot through each matching visitor's visits elements down to the child texts of every
 * visit. The cursor is emptied afterwards. A failure keeps either the parser's reason or the root
 * element's reason for HostVisitsFailureSentence.
 */
#include "analyze/HostVisits.h"

#include "analyze/ChildText.h"
#include "analyze/NotVisitorLogReason.h"

namespace {

// dataroot, then visitor: only the visitors of the host asked for are loaded below that.
constexpr std::size_t kVisitorLevel = 2;

// The cursor stands on a visit element.
VisitRow ReadVisit(CXmlCursor& cursor) {
    VisitRow row;
    row.date = cursor.GetAttribute("date");
    cursor.StepInto();
    // Every field is searched from this first child, so fields missing from a visit come out as ""
    // rather than ending the reading.
    const CXmlCursor::Position start = cursor.GetPosition();
    row.method = ChildText(cursor, start, "cmd");
    row.request = ChildText(cursor, start, "request");
    row.httpVersion = ChildText(cursor, start, "httpver");
    row.status = ChildText(cursor, start, "httpcode");
    row.referrer = ChildText(cursor, start, "referrer");
    row.agent = ChildText(cursor, start, "agent");
    cursor.SetPosition(start);
    cursor.StepOut();
    return row;
}

// The cursor stands on a visitor element.
void ReadVisitor(CXmlCursor& cursor, std::vector<VisitRow>& rows) {
    cursor.StepInto();
    while (cursor.FindElement("visits")) {
        cursor.StepInto();
        while (cursor.FindElement("visit"))
            rows.push_back(ReadVisit(cursor));
        cursor.StepOut();
    }
    cursor.StepOut();
}

HostVisits ReadLoaded(CXmlCursor& cursor, std::string_view host) {
    HostVisits visits;
    cursor.Rewind();
    if (!cursor.FindElement("dataroot")) {
        visits.outcome = HostVisits::Outcome::NoDataroot;
        visits.error = NotVisitorLogReason(cursor);
        return visits;
    }
    // The outcome stays HostMissing until a visitor with the host turns up. A matching visitor
    // with no visit elements is Loaded with no rows.
    visits.outcome = HostVisits::Outcome::HostMissing;
    cursor.StepInto();
    while (cursor.FindElement("visitor")) {
        // The loop goes on after a match, so a host listed twice adds the visits of both elements.
        if (cursor.GetAttribute("host") != host)
            continue;
        visits.outcome = HostVisits::Outcome::Loaded;
        ReadVisitor(cursor, visits.rows);
    }
    return visits;
}

} // namespace

HostVisits ReadHostVisits(CXmlCursor& cursor, const std::string& path, std::string_view host) {
    const auto isHostsVisitor = [host](const pugi::xml_node& element) {
        return std::string_view(element.name()) == "visitor" &&
               element.attribute("host").value() == host;
    };
    HostVisits visits;
    // On failure the outcome stays at its default, LoadFailed.
    if (!cursor.LoadFileOutline(path, kVisitorLevel, isHostsVisitor)) {
        visits.error = cursor.GetParseError();
        return visits;
    }
    visits = ReadLoaded(cursor, host);
    // The rows hold their own string copies, so emptying the document afterwards leaves them
    // whole.
    cursor.InitDocument();
    return visits;
}

std::string HostVisitsFailureSentence(const HostVisits& visits, const std::string& path,
                                      std::string_view host) {
    // LoadFailed and NoDataroot both carry their reason in error.
    if (visits.outcome == HostVisits::Outcome::HostMissing)
        return "host '" + std::string(host) + "' is not in visitor log '" + path + "'";
    return "cannot load visitor log '" + path + "': " + visits.error;
}
