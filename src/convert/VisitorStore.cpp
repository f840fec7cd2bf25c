/*
 * Keeps visitors and visits as byte records in one arena. Hosts and visit records are appended as
 * they come. A method, protocol, referrer or agent is stored once and referred to by its number.
 * Each visit record starts with the 8-byte reference of the visitor's next visit, set to kNoVisit
 * and patched when that visit is added, so a visitor's visits form a chain from firstVisit to
 * lastVisit in log order. MoveOn and VisitAt walk this chain, and VisitAt must read the fields in
 * the order AddVisit writes them.
 */
#include "convert/VisitorStore.h"

#include <cstring>

#include "xml/XmlText.h"

// A visit's record: the reference of the visitor's next visit (8 bytes, patched when that
// visit comes), the date, the method's number, the request, the protocol's number, the status,
// the referrer's number and the agent's number.

namespace {

// Small negative statuses stay small too.
std::uint32_t ZigZag(std::int32_t value) {
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3; -1 gives 0xFFFFFFFE ^ 0xFFFFFFFF = 1, a one-byte varint.
    return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}

std::int32_t UnZigZag(std::uint64_t value) {
    // Only the low 32 bits count: 3 gives (3 >> 1) ^ 0xFFFFFFFF = 0xFFFFFFFE, which is -2.
    const auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>((bits >> 1) ^ (0u - (bits & 1)));
}

} // namespace

std::string_view CVisitorStore::TextAt(Ref ref) const {
    const char* p = m_arena.At(ref);
    return ReadSizedText(p);
}

std::optional<std::size_t> CVisitorStore::Find(std::string_view host) const {
    // Hashes alone can collide, so candidates are compared by their host text.
    return m_hostIndex.Find(host, CTextIndex::HashOf(host),
                            [&](std::size_t n) { return HostOf(m_visitors[n]); });
}

std::size_t CVisitorStore::AddVisitor(std::string_view host) {
    m_record.clear();
    AppendSizedText(m_record, host);
    m_visitors.push_back({m_arena.Append(m_record)});
    return m_hostIndex.Add(CTextIndex::HashOf(host),
                           [&](std::size_t n) { return HostOf(m_visitors[n]); });
}

std::size_t CVisitorStore::Share(std::string_view text) {
    const auto textOf = [&](std::size_t n) { return TextAt(m_sharedTexts[n]); };
    const std::size_t hash = CTextIndex::HashOf(text);
    // A text seen before, such as a second "GET", gets the number it already has.
    if (const std::optional<std::size_t> known = m_sharedIndex.Find(text, hash, textOf))
        return *known;
    std::string sized;
    AppendSizedText(sized, text);
    m_sharedTexts.push_back(m_arena.Append(sized));
    return m_sharedIndex.Add(hash, textOf);
}

void CVisitorStore::AddVisit(std::size_t n, const CLogRecord& record) {
    AddVisit(n,
             Visit{record.m_strDate, record.m_strMethod, record.m_strRequest, record.m_strHttpVer,
                   record.m_nStatus, record.m_strReferrer, record.m_strAgent});
}

void CVisitorStore::AddVisit(std::size_t n, const Visit& line) {
    // Each safe result is used at once, before the next call can change m_safeText.
    const auto safe = [&](std::string_view text) { return ToXmlSafeText(text, m_safeText); };
    // Shared texts first: they may add to the arena themselves.
    const std::size_t method = Share(safe(line.method));
    const std::size_t httpVer = Share(safe(line.httpVer));
    const std::size_t referrer = Share(safe(line.referrer));
    const std::size_t agent = Share(safe(line.agent));

    // The first sizeof(Ref) bytes hold the next visit's reference; kNoVisit marks this visit as
    // the last so far.
    m_record.assign(sizeof(Ref), '\0');
    std::memcpy(m_record.data(), &kNoVisit, sizeof kNoVisit);
    AppendSizedText(m_record, safe(line.date));
    AppendVarint(m_record, method);
    AppendSizedText(m_record, safe(line.request));
    AppendVarint(m_record, httpVer);
    // Zig-zag keeps small negative statuses to one varint byte.
    AppendVarint(m_record, ZigZag(line.status));
    AppendVarint(m_record, referrer);
    AppendVarint(m_record, agent);
    const Ref visit = m_arena.Append(m_record);

    Visitor& visitor = m_visitors[n];
    // The first visit starts the chain; any later one is linked by overwriting the previous last
    // record's leading reference.
    if (visitor.lastVisit == kNoVisit)
        visitor.firstVisit = visit;
    else
        std::memcpy(m_arena.At(visitor.lastVisit), &visit, sizeof visit);
    visitor.lastVisit = visit;
}

std::size_t CVisitorStore::MoveOn(VisitPlace& place, std::size_t count) const {
    std::size_t moved = 0;
    // Only each record's leading reference is read: with two visits left and count 3, place ends
    // at kAfterLastVisit and 2 is returned.
    for (; moved < count && place != kNoVisit; ++moved)
        std::memcpy(&place, m_arena.At(place), sizeof place);
    return moved;
}

CVisitorStore::Visit CVisitorStore::VisitAt(Ref ref, Ref& next) const {
    const char* p = m_arena.At(ref);
    std::memcpy(&next, p, sizeof next);
    p += sizeof next;
    Visit visit;
    visit.date = ReadSizedText(p);
    visit.method = TextAt(m_sharedTexts[ReadVarint(p)]);
    visit.request = ReadSizedText(p);
    visit.httpVer = TextAt(m_sharedTexts[ReadVarint(p)]);
    visit.status = UnZigZag(ReadVarint(p));
    visit.referrer = TextAt(m_sharedTexts[ReadVarint(p)]);
    visit.agent = TextAt(m_sharedTexts[ReadVarint(p)]);
    return visit;
}

void CVisitorStore::Clear() {
    // Assigning empty containers gives the memory back, which clear() need not do.
    m_visitors = decltype(m_visitors)();
    m_hostIndex.Clear();
    m_sharedTexts = decltype(m_sharedTexts)();
    m_sharedIndex.Clear();
    m_arena.Clear();
}
