/*
 * Hands a visitor log to a listener, first through the one-pass scanner for the program's own form
 * and, if that scan refuses the file, by loading an outline into the cursor and walking it.
 * ScanOwnForm turns the scanner's numeric counts back into text with CCountText, so both paths
 * give the listener the same string views. WalkDocument reads dataroot and each visitor, and
 * WalkVisits reads the visits of the visitor the cursor stands on. ReadVisitorLog calls Restart
 * between the two paths and ends both with InitDocument.
 */
#include "analyze/VisitorLogReading.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "analyze/ChildText.h"
#include "analyze/NotVisitorLogReason.h"
#include "xml/OwnVisitorLogScan.h"

namespace {

// dataroot, visitor, visits, visit: nothing below a visit's attributes unless its content is
// asked for; the elements inside the visits are most of a visitor log.
constexpr std::size_t kVisitLevel = 4;
// The requests and agents of the visits as well, with their text.
constexpr std::size_t kVisitContentLevel = 6;

// A count as the writer wrote it: the scan takes only that form.
class CCountText {
public:
    // 24 chars exceed the longest int64, -9223372036854775808 at 20, so to_chars never runs out of
    // room and ptr always marks the end of the digits.
    explicit CCountText(std::int64_t value)
        : m_end(std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value).ptr) {}
    // The view points into this object, so it lives only as long as the object; a temporary passed
    // straight into a listener call lasts until that call returns.
    std::string_view View() const { return {m_digits.data(), m_end}; }

private:
    std::array<char, 24> m_digits{};
    const char* m_end;
};

bool ScanOwnForm(const std::string& path, VisitContent content, CVisitorLogListener& listener) {
    ScannedVisitorLog log;
    bool totalsGiven = false;
    // The scan reads the totals before the first visitor; they reach the listener first.
    const auto giveTotals = [&] {
        // The flag makes OnTotals happen once, at the first visitor or at the end, whichever comes
        // first.
        if (totalsGiven)
            return;
        totalsGiven = true;
        // The three temporaries live to the end of this statement, so their views stay valid for
        // the whole OnTotals call.
        listener.OnTotals(CCountText(log.totalVisits).View(), CCountText(log.totalPages).View(),
                          CCountText(log.totalKB).View());
    };
    log.onVisitor = [&](std::string_view host, std::int64_t visits, std::int64_t pages,
                        std::int64_t bytes) -> std::size_t {
        giveTotals();
        listener.OnVisitor(host, CCountText(visits).View(), CCountText(pages).View(),
                           CCountText(bytes).View());
        return 0;
    };
    log.onVisit = [&](std::size_t, const ScannedVisit& visit) {
        // The scan takes only the form with one visits element per visitor, so every visit it
        // gives is marked as in the first.
        VisitSeen seen{visit.date, {}, {}, true};
        if (content == VisitContent::RequestAndAgent) {
            seen.request = visit.request;
            seen.agent = visit.agent;
        }
        listener.OnVisit(seen);
    };
    // A failed scan may already have handed part of the file to the listener; ReadVisitorLog's
    // Restart clears that.
    if (!ScanOwnVisitorLogFile(path, log))
        return false;
    // Covers a log with no visitors, where onVisitor never ran and the totals would otherwise
    // never reach the listener.
    giveTotals();
    return true;
}

// The visits of the visitor the cursor stands on, every visits element's.
void WalkVisits(CXmlCursor& cursor, VisitContent content, CVisitorLogListener& listener) {
    // Into the visitor, whose children are visits elements.
    cursor.StepInto();
    bool first = true;
    while (cursor.FindElement("visits")) {
        cursor.StepInto();
        while (cursor.FindElement("visit")) {
            const std::string date = cursor.GetAttribute("date");
            std::string request, agent;
            if (content == VisitContent::RequestAndAgent) {
                cursor.StepInto();
                const CXmlCursor::Position start = cursor.GetPosition();
                request = ChildText(cursor, start, "request");
                agent = ChildText(cursor, start, "agent");
                // ChildText moves the cursor, so it returns to the visit's first child before
                // stepping out; otherwise the next FindElement("visit") could start from the wrong
                // level.
                cursor.SetPosition(start);
                cursor.StepOut();
            }
            listener.OnVisit({date, request, agent, first});
        }
        cursor.StepOut();
        // Only the visitor's first visits element counts as first; the visits of any later one are
        // marked otherwise.
        first = false;
    }
    cursor.StepOut();
}

VisitorLogReading WalkDocument(CXmlCursor& cursor, const std::string& path, VisitContent content,
                               CVisitorLogListener& listener) {
    VisitorLogReading reading;
    // For example, DateOnly stops at level 4, the visit's own attributes, so the request and agent
    // elements are never loaded.
    const std::size_t depth =
        content == VisitContent::RequestAndAgent ? kVisitContentLevel : kVisitLevel;
    if (!cursor.LoadFileOutline(path, depth)) {
        reading.outcome = VisitorLogOutcome::LoadFailed;
        reading.error = cursor.GetParseError();
        return reading;
    }
    cursor.Rewind();
    if (!cursor.FindElement("dataroot")) {
        reading.outcome = VisitorLogOutcome::NoDataroot;
        reading.error = NotVisitorLogReason(cursor);
        return reading;
    }
    reading.outcome = VisitorLogOutcome::Loaded;
    // Attribute texts pass through as written, with no check that they are numbers.
    listener.OnTotals(cursor.GetAttribute("totalvisitors"), cursor.GetAttribute("totalpages"),
                      cursor.GetAttribute("totalKB"));
    // Into dataroot, so FindElement looks at its visitor children.
    cursor.StepInto();
    while (cursor.FindElement("visitor")) {
        listener.OnVisitor(cursor.GetAttribute("host"), cursor.GetAttribute("visits"),
                           cursor.GetAttribute("pages"), cursor.GetAttribute("bytes"));
        WalkVisits(cursor, content, listener);
    }
    return reading;
}

} // namespace

VisitorLogReading ReadVisitorLog(CXmlCursor& cursor, const std::string& path, VisitContent content,
                                 CVisitorLogListener& listener) {
    // On success the cursor was never loaded; it is still reset, so it is empty on both paths.
    if (ScanOwnForm(path, content, listener)) {
        cursor.InitDocument();
        return {VisitorLogOutcome::Loaded, {}};
    }
    // Whatever the failed scan handed over is dropped before the walk hands the file over again.
    listener.Restart();
    VisitorLogReading reading = WalkDocument(cursor, path, content, listener);
    cursor.InitDocument();
    return reading;
}
