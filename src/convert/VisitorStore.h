#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/RecordArena.h"
#include "convert/TextIndex.h"
#include "logline/LogRecord.h"
#include "xml/DocumentMemory.h"

// The visitors of one conversion, held as compact records until the visitor log is written:
// each visitor with its counts and the first line of each of its visits. Texts are kept as the
// visitor log holds them (made XML-safe on the way in); methods, protocols, referrers and agents
// repeat from visit to visit and are kept once each. A visit then costs tens of bytes instead
// of the kilobyte a DOM subtree of thirteen nodes takes.
class CVisitorStore {
public:
    using Ref = CRecordArena::Ref;

    struct Visitor {
        Ref host = 0;
        Ref firstVisit = kNoVisit;
        Ref lastVisit = kNoVisit;
        std::int64_t visits = 0;
        std::int64_t pages = 0;
        std::int64_t bytes = 0;
    };

    // The first line of a visit, as the visitor log writes it.
    struct Visit {
        std::string_view date;
        std::string_view method;
        std::string_view request;
        std::string_view httpVer;
        std::int32_t status = 0;
        std::string_view referrer;
        std::string_view agent;
    };

    // The number of the visitor with this host (as the visitor log writes it), or nullopt.
    std::optional<std::size_t> Find(std::string_view host) const;
    // A new visitor for host, without visits or counts; returns its number. Numbers follow the
    // order in which visitors are added.
    std::size_t AddVisitor(std::string_view host);
    // Keeps the line as the first of a new visit of visitor number n; its texts are made
    // XML-safe on the way in.
    void AddVisit(std::size_t n, const Visit& line);
    void AddVisit(std::size_t n, const CLogRecord& record);

    std::size_t Size() const { return m_visitors.size(); }
    Visitor& operator[](std::size_t n) { return m_visitors[n]; }
    const Visitor& operator[](std::size_t n) const { return m_visitors[n]; }
    std::string_view HostOf(const Visitor& visitor) const { return TextAt(visitor.host); }

    // A place in a visitor's visits: before one of them, or kAfterLastVisit.
    using VisitPlace = Ref;
    static constexpr VisitPlace kAfterLastVisit = ~Ref{0};

    // Before the first visit of visitor (kAfterLastVisit when it has none).
    VisitPlace FirstVisitPlace(const Visitor& visitor) const { return visitor.firstVisit; }
    // Moves place on by count visits, or to kAfterLastVisit when fewer are left; returns by how
    // many it moved. Reads no more of a visit than where the next one is.
    std::size_t MoveOn(VisitPlace& place, std::size_t count) const;
    // Calls onVisit with each visit from place from up to place until (which follows it), in log
    // order.
    template <typename OnVisit>
    void ForEachVisit(VisitPlace from, VisitPlace until, const OnVisit& onVisit) const {
        for (Ref at = from; at != until && at != kNoVisit;)
            onVisit(VisitAt(at, at));
    }

    // Nothing kept any more, the memory given back.
    void Clear();

private:
    static constexpr Ref kNoVisit = kAfterLastVisit;

    std::string_view TextAt(Ref ref) const;
    // The visit recorded at ref; next becomes the reference of the visitor's next visit.
    Visit VisitAt(Ref ref, Ref& next) const;
    // The number under which text is kept once.
    std::size_t Share(std::string_view text);

    CRecordArena m_arena;
    std::deque<Visitor, DocumentAllocator<Visitor>> m_visitors;
    CTextIndex m_hostIndex;
    std::vector<Ref, DocumentAllocator<Ref>> m_sharedTexts; // by number
    CTextIndex m_sharedIndex;
    std::string m_record;   // the record being put together
    std::string m_safeText; // what ToXmlSafeText needed to change
};
