/*
 * Writes the visitor log as XML appended to a string: the declaration and root element with its
 * attributes, then blocks of visitors, then an optional position processing instruction and the
 * root's closing tag. A visitor cut across blocks gets its opening tag only in the block where its
 * place is its start, and its closing tags only in a block that ends after it, so the blocks
 * written in order form whole elements.
 */
#include "convert/VisitorLogText.h"

#include <charconv>
#include <cstdint>

#include "convert/ReadingPosition.h"
#include "xml/XmlEscape.h"

namespace {

void AppendNumber(std::string& out, std::int64_t value) {
    // 24 bytes hold the 20 characters of the longest int64, -9223372036854775808, so to_chars
    // always fits here.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscapedAttribute(out, value);
    out += '"';
}

void AppendNumberAttribute(std::string& out, std::string_view name, std::int64_t value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

// An element whose only content is text; without text it is an empty-element tag.
void AppendTextElement(std::string& out, std::string_view name, std::string_view text) {
    out += '<';
    out += name;
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    AppendEscapedText(out, text);
    out += "</";
    out += name;
    out += '>';
}

void AppendVisit(std::string& out, const CVisitorStore::Visit& visit) {
    out += "<visit";
    AppendAttribute(out, "date", visit.date);
    out += '>';
    AppendTextElement(out, "cmd", visit.method);
    AppendTextElement(out, "request", visit.request);
    AppendTextElement(out, "httpver", visit.httpVer);
    // The status is made text first so that it is written through the same element form as the
    // other fields.
    std::string status;
    AppendNumber(status, visit.status);
    AppendTextElement(out, "httpcode", status);
    AppendTextElement(out, "referrer", visit.referrer);
    AppendTextElement(out, "agent", visit.agent);
    out += "</visit>";
}

void AppendVisitorStart(std::string& out, const CVisitorStore& store,
                        const CVisitorStore::Visitor& visitor) {
    out += "<visitor";
    AppendAttribute(out, "host", store.HostOf(visitor));
    AppendNumberAttribute(out, "visits", visitor.visits);
    AppendNumberAttribute(out, "pages", visitor.pages);
    AppendNumberAttribute(out, "bytes", visitor.bytes);
    out += "><visits>";
}

} // namespace

void AppendVisitorLogStart(std::string& out, const pugi::xml_node& root, bool hasContent) {
    out += "<?xml version=\"1.0\"?><";
    out += root.name();
    for (const pugi::xml_attribute& attribute : root.attributes())
        AppendAttribute(out, attribute.name(), attribute.value());
    // With hasContent false the root is closed here as an empty element, so no closing tag from
    // AppendVisitorLogEnd belongs after it.
    out += hasContent ? ">" : "/>\n";
}

void AppendVisitorBlock(std::string& out, const CVisitorStore& store, const VisitorBlock& block,
                        const std::function<void()>& afterVisit) {
    const VisitorPlace& from = block.from;
    const VisitorPlace& to = block.to;
    for (std::size_t n = from.visitor; n < store.Size(); ++n) {
        // A block ending at a visitor's start stops before that visitor; for example from visitor
        // 3 to visitor 5, both without a place within, writes visitors 3 and 4 whole.
        if (n == to.visitor && !to.within)
            break;
        const CVisitorStore::Visitor& visitor = store[n];
        const bool opens = n != from.visitor || !from.within;
        const bool closes = n != to.visitor;
        if (opens)
            AppendVisitorStart(out, store, visitor);
        // Visits run from the block's place within its first visitor, or from that visitor's first
        // visit, up to the block's place within its last visitor, or past every visit of the
        // visitors it closes.
        store.ForEachVisit(opens ? store.FirstVisitPlace(visitor) : *from.within,
                           closes ? CVisitorStore::kAfterLastVisit : *to.within,
                           [&](const CVisitorStore::Visit& visit) {
                               AppendVisit(out, visit);
                               if (afterVisit)
                                   afterVisit();
                           });
        // A visitor cut by the block's end stays open; the block that begins at its place within
        // writes the rest and its closing tags.
        if (!closes)
            break;
        // Every visitor closed here ends with an empty whois element.
        out += "</visits><whois/></visitor>";
    }
}

void AppendVisitorLogEnd(std::string& out, const pugi::xml_node& root,
                         std::string_view positionValue) {
    // The position instruction, when given, stands after the last visitor and just inside the
    // root's closing tag.
    if (!positionValue.empty()) {
        out += "<?";
        out += kPositionTarget;
        out += ' ';
        out += positionValue;
        out += "?>";
    }
    out += "</";
    out += root.name();
    out += ">\n";
}
