#pragma once

#include <string>
#include <string_view>

#include "xml/XmlCursor.h"

// One visit of a visitor as a reading hands it over.
struct VisitSeen {
    std::string_view date;
    // Empty unless the reader was asked for the visits' content.
    std::string_view request;
    std::string_view agent;
    // Whether the visit stands in its visitor's first visits element, the only one this program
    // writes; a file edited by hand may hold more.
    bool inFirstVisits = true;
};

// Takes a visitor log element by element, in file order. Every text is decoded from the file's
// escapes and lives only for the call.
class CVisitorLogListener {
public:
    virtual ~CVisitorLogListener() = default;

    // The dataroot element's totalvisitors, totalpages and totalKB, exactly as written.
    virtual void OnTotals(std::string_view visitors, std::string_view pages,
                          std::string_view kilobytes) = 0;
    // A visitor element, its counts exactly as written; its visits follow.
    virtual void OnVisitor(std::string_view host, std::string_view visits, std::string_view pages,
                           std::string_view bytes) = 0;
    virtual void OnVisit(const VisitSeen& visit) = 0;
    // Forget what was handed over: the file is read again, the general way.
    virtual void Restart() = 0;
};

// Hands everything to two listeners, so that one reading serves both.
class CListenerPair : public CVisitorLogListener {
public:
    CListenerPair(CVisitorLogListener& first, CVisitorLogListener& second)
        : m_first(first), m_second(second) {}

    void OnTotals(std::string_view visitors, std::string_view pages,
                  std::string_view kilobytes) override {
        m_first.OnTotals(visitors, pages, kilobytes);
        m_second.OnTotals(visitors, pages, kilobytes);
    }
    void OnVisitor(std::string_view host, std::string_view visits, std::string_view pages,
                   std::string_view bytes) override {
        m_first.OnVisitor(host, visits, pages, bytes);
        m_second.OnVisitor(host, visits, pages, bytes);
    }
    void OnVisit(const VisitSeen& visit) override {
        m_first.OnVisit(visit);
        m_second.OnVisit(visit);
    }
    void Restart() override {
        m_first.Restart();
        m_second.Restart();
    }

private:
    CVisitorLogListener& m_first;
    CVisitorLogListener& m_second;
};

enum class VisitorLogOutcome {
    Loaded,     // the whole file was handed over
    LoadFailed, // the file could not be read or parsed
    NoDataroot, // well-formed, but no top-level dataroot element
};

// What the visits carry to the listener besides their dates.
enum class VisitContent {
    DateOnly,
    RequestAndAgent,
};

struct VisitorLogReading {
    VisitorLogOutcome outcome = VisitorLogOutcome::LoadFailed;
    std::string error; // why it was not Loaded, without the path
};

// Hands the visitor log at path to listener. A file in the exact form this program writes is
// read piece by piece in one pass, holding only the visitor being read; any other is loaded
// into cursor in outline, as deep as content needs, and walked. The cursor is left empty.
VisitorLogReading ReadVisitorLog(CXmlCursor& cursor, const std::string& path, VisitContent content,
                                 CVisitorLogListener& listener);
