#include "xml/XmlCursor.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "files/AtomicFileWriter.h"
#include "files/FileContent.h"
#include "xml/DocumentMemory.h"
#include "xml/XmlSinkWriter.h"
#include "xml/XmlText.h"
#include "xml/XmlWellFormed.h"

namespace {

// The fault found in what was read, unless the file shrank while it was read: what was read
// is then not the file.
std::string FaultOfRead(const CFileContent& content, std::string fault) {
    if (content.CutShort())
        return "the file was cut short while it was being read";
    return fault;
}

// The declaration is kept so that a saved document keeps it; text that is only whitespace is
// kept when it is an element's only content (<agent>   </agent>), so that it survives a save
// and a load. Everything else about a well-formed document has been checked before pugixml
// sees it (XmlWellFormed.h).
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// The content kept whole under an outline is what values are read from, and a value's text
// may come in several pieces, whitespace-only ones among them (x<!-- --> <!-- -->y): every
// piece is kept, which in content this small costs nothing that matters.
constexpr unsigned kWholeContentParseOptions =
    (kParseOptions & ~pugi::parse_ws_pcdata_single) | pugi::parse_ws_pcdata | pugi::parse_fragment;

[[noreturn]] void ThrowMissing(const char* what) {
    throw CXmlError(E_POINTER_STATUS, std::string("XML cursor has no ") + what);
}

[[noreturn]] void ThrowOutOfMemory() {
    throw CXmlError(E_OUTOFMEMORY_STATUS, "not enough memory for the XML document");
}

pugi::xml_attribute FindAttribute(const pugi::xml_node& element, std::string_view name) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (name == a.name())
            return a;
    return {};
}

std::string AtLine(std::string reason, std::size_t line) {
    return std::move(reason) + " at line " + std::to_string(line);
}

// Why pugixml did not take text, or "" when it did.
std::string ResultFault(const pugi::xml_parse_result& result, std::string_view text) {
    if (result.status == pugi::status_out_of_memory)
        ThrowOutOfMemory();
    if (result)
        return {};
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    return AtLine(result.description(), LineAt(text, std::min(offset, text.size())));
}

// Parses text into document; why it cannot be parsed, or "" when it was.
std::string ParseFault(pugi::xml_document& document, std::string_view text) {
    if (const std::optional<XmlFault> fault = FindWellFormednessFault(text))
        return AtLine(fault->reason, fault->line);
    return ResultFault(document.load_buffer(text.data(), text.size(), kParseOptions), text);
}

struct OutlineRelease {
    void operator()(char* outline) const noexcept {
        pugi::get_memory_deallocation_function()(outline);
    }
};
using OutlineBuffer = std::unique_ptr<char[], OutlineRelease>;

// The parts of text that lie no deeper than depth, copied together into memory that a document
// can take over; or why text is not well-formed. Only this copy is kept of the file's bytes.
std::string OutlineOf(std::string_view text, std::size_t depth, std::vector<XmlSpan>& deeper,
                      OutlineBuffer& outline, std::size_t& size) {
    if (const std::optional<XmlFault> fault = FindWellFormednessFault(text, depth, deeper))
        return AtLine(fault->reason, fault->line);
    std::size_t left = 0;
    for (const XmlSpan& span : deeper)
        left += span.end - span.begin;
    size = text.size() - left;
    outline.reset(
        static_cast<char*>(pugi::get_memory_allocation_function()(std::max<std::size_t>(size, 1))));
    if (!outline)
        ThrowOutOfMemory();
    char* out = outline.get();
    std::size_t from = 0;
    for (const XmlSpan& span : deeper) {
        out = std::copy(text.data() + from, text.data() + span.begin, out);
        from = span.end;
    }
    std::copy(text.data() + from, text.data() + text.size(), out);
    return {};
}

template <typename Visit>
void ForEachElementAt(const pugi::xml_node& parent, std::size_t depth, const Visit& visit) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (depth == 1)
            visit(child);
        else
            ForEachElementAt(child, depth - 1, visit);
    }
}

// The elements at depth that wanted picks, each with the content the outline left out of it.
// A left-out span sat, in the outline, inside the last element at depth that starts before it.
// Every offset is taken before anything is added, as pugixml forgets them then.
std::vector<std::pair<pugi::xml_node, XmlSpan>>
WantedContents(const pugi::xml_document& document, std::size_t depth,
               const std::vector<XmlSpan>& deeper, const CXmlCursor::ContentWanted& wanted) {
    std::vector<std::pair<pugi::xml_node, XmlSpan>> found;
    std::size_t next = 0;    // the first span not yet given to an element
    std::size_t leftOut = 0; // bytes of the spans before next
    pugi::xml_node previous;
    const auto giveSpansBefore = [&](std::size_t outlineOffset) {
        for (; next < deeper.size() && deeper[next].begin - leftOut < outlineOffset; ++next) {
            if (previous && wanted(previous))
                found.emplace_back(previous, deeper[next]);
            leftOut += deeper[next].end - deeper[next].begin;
        }
    };
    ForEachElementAt(document, depth, [&](const pugi::xml_node& element) {
        giveSpansBefore(static_cast<std::size_t>(element.offset_debug()));
        previous = element;
    });
    giveSpansBefore(std::numeric_limits<std::size_t>::max());
    return found;
}

// Parses each content found in text under its element.
std::string RestoreContents(const std::vector<std::pair<pugi::xml_node, XmlSpan>>& contents,
                            std::string_view text) {
    for (const auto& [element, span] : contents) {
        const std::string_view content = text.substr(span.begin, span.end - span.begin);
        pugi::xml_node parent = element;
        if (std::string fault =
                ResultFault(parent.append_buffer(content.data(), content.size(),
                                                 kWholeContentParseOptions, pugi::encoding_utf8),
                            content);
            !fault.empty())
            return fault;
    }
    return {};
}

} // namespace

CXmlCursor::CXmlCursor() {
    document_memory::Install();
    CreateDocument();
}

CXmlCursor::~CXmlCursor() = default;

bool CXmlCursor::CreateDocument() {
    m_pParent = {};
    m_pDocument.reset();
    try {
        m_pDocument = std::make_unique<pugi::xml_document>();
    } catch (const std::bad_alloc&) {
        ReportDocumentFailure(kXmlCreateFailedText);
        return false;
    }
    m_pParent = *m_pDocument;
    return true;
}

void CXmlCursor::ResetPositions() {
    m_pChild = {};
    m_pCurrent = {};
    m_pParent = m_pDocument ? pugi::xml_node(*m_pDocument) : pugi::xml_node();
}

bool CXmlCursor::RejectParse(std::string reason) {
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
        reason.pop_back();
    m_strParseError = std::move(reason);
    return false;
}

pugi::xml_node CXmlCursor::RequireParent() const {
    if (!m_pParent)
        ThrowMissing("parent node");
    return m_pParent;
}

pugi::xml_document& CXmlCursor::RequireDocument() const {
    if (!m_pDocument)
        ThrowMissing("document");
    return *m_pDocument;
}

bool CXmlCursor::InitDocument(std::string_view text) {
    ResetPositions();
    if (text.empty())
        return CreateDocument();
    pugi::xml_document& document = RequireDocument();
    return Accept(document, ParseFault(document, text));
}

std::optional<std::string> CXmlCursor::OpenForLoad(const std::string& path, CFileContent& content) {
    RequireDocument().reset();
    ResetPositions();
    return content.Open(path);
}

bool CXmlCursor::LoadFile(const std::string& path) {
    CFileContent content;
    if (const auto reason = OpenForLoad(path, content))
        return RejectParse(*reason);
    pugi::xml_document& document = RequireDocument();
    return Accept(document, FaultOfRead(content, ParseFault(document, content.Text())));
}

bool CXmlCursor::LoadFileOutline(const std::string& path, std::size_t depth) {
    return LoadFileOutline(path, depth, {});
}

bool CXmlCursor::LoadFileOutline(const std::string& path, std::size_t depth,
                                 const ContentWanted& wanted) {
    CFileContent content;
    if (const auto reason = OpenForLoad(path, content))
        return RejectParse(*reason);
    pugi::xml_document& document = RequireDocument();
    std::vector<XmlSpan> deeper;
    OutlineBuffer outline;
    std::size_t size = 0;
    if (std::string fault =
            FaultOfRead(content, OutlineOf(content.Text(), depth, deeper, outline, size));
        !fault.empty())
        return Accept(document, std::move(fault));
    // With no content to keep, the file goes before its outline is parsed, so that the two
    // never take memory at once.
    if (!wanted)
        content.Close();
    // The checker accepts nothing pugixml refuses, so a fault here could only be of the
    // outline; its line is then one of the outline's.
    const std::string_view text(outline.get(), size);
    if (!Accept(document, ResultFault(document.load_buffer_inplace_own(outline.release(), size,
                                                                       kParseOptions),
                                      text)))
        return false;
    if (!wanted)
        return true;
    const auto contents = WantedContents(document, depth, deeper, wanted);
    return Accept(document, FaultOfRead(content, RestoreContents(contents, content.Text())));
}

bool CXmlCursor::Accept(pugi::xml_document& document, std::string fault) {
    if (fault.empty())
        return true;
    document.reset();
    return RejectParse(std::move(fault));
}

void CXmlCursor::SaveFile(const std::string& path) const {
    const pugi::xml_document& document = RequireDocument();
    const auto failure = WriteFileAtomically(path, [&](IByteSink& sink) {
        CXmlSinkWriter writer(sink);
        document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        sink.Write("\n");
    });
    if (failure)
        throw CXmlError(E_FAIL_STATUS, "cannot write visitor log '" + path + "': " + *failure);
}

bool CXmlCursor::FindElement(std::string_view name) {
    pugi::xml_node node = m_pCurrent ? m_pCurrent.next_sibling() : RequireParent().first_child();
    for (; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && (name.empty() || name == node.name())) {
            m_pCurrent = node;
            m_pParent = node.parent();
            m_pChild = {};
            return true;
        }
    }
    return false;
}

bool CXmlCursor::StepInto() {
    if (!m_pCurrent)
        return false;
    m_pParent = m_pCurrent;
    m_pCurrent = m_pChild;
    m_pChild = {};
    return true;
}

bool CXmlCursor::StepOut() {
    const pugi::xml_node up = RequireParent().parent();
    if (!up)
        return false;
    m_pChild = m_pCurrent;
    m_pCurrent = m_pParent;
    m_pParent = up;
    return true;
}

bool CXmlCursor::AppendElement(std::string_view name, std::string_view text, bool bBefore,
                               bool bAsChild) {
    pugi::xml_node container;
    pugi::xml_node reference;
    if (bAsChild) {
        if (!m_pCurrent)
            return false;
        container = m_pCurrent;
        reference = m_pChild;
    } else {
        m_pChild = {};
        container = RequireParent();
        reference = m_pCurrent;
    }
    RequireDocument();

    pugi::xml_node element;
    if (bBefore)
        element = reference ? container.insert_child_before(pugi::node_element, reference)
                            : container.prepend_child(pugi::node_element);
    else
        element = reference ? container.insert_child_after(pugi::node_element, reference)
                            : container.append_child(pugi::node_element);
    if (!element || !element.set_name(std::string(name).c_str()))
        ThrowOutOfMemory();
    if (!text.empty()) {
        std::string storage;
        const std::string_view safe = ToXmlSafeText(text, storage);
        if (!element.append_child(pugi::node_pcdata).set_value(safe.data(), safe.size()))
            ThrowOutOfMemory();
    }
    (bAsChild ? m_pChild : m_pCurrent) = element;
    return true;
}

std::string CXmlCursor::GetAttribute(std::string_view name) const {
    if (!m_pCurrent)
        ThrowMissing("current element");
    return FindAttribute(m_pCurrent, name).value();
}

std::string CXmlCursor::GetText() const {
    if (!m_pCurrent)
        ThrowMissing("current element");
    // A comment, an instruction or a CDATA section splits an element's text into pieces, and
    // the value is all of them.
    std::string text;
    for (pugi::xml_node piece = m_pCurrent.first_child(); piece; piece = piece.next_sibling())
        if (piece.type() == pugi::node_pcdata || piece.type() == pugi::node_cdata)
            text += piece.value();
    return text;
}

bool CXmlCursor::SetAttribute(std::string_view name, std::string_view value) {
    if (!m_pCurrent)
        return false;
    RequireDocument();
    pugi::xml_attribute attribute = FindAttribute(m_pCurrent, name);
    if (!attribute) {
        attribute = m_pCurrent.append_attribute(std::string(name).c_str());
        if (!attribute)
            ThrowOutOfMemory();
    }
    std::string storage;
    const std::string_view safe = ToXmlSafeText(value, storage);
    if (!attribute.set_value(safe.data(), safe.size()))
        ThrowOutOfMemory();
    return true;
}

bool CXmlCursor::SetAttribute(std::string_view name, std::int64_t value) {
    return SetAttribute(name, std::string_view(std::to_string(value)));
}

void CXmlCursor::Rewind() {
    ResetPositions();
}

void CXmlCursor::RewindChildren() {
    m_pChild = {};
}

void CXmlCursor::SetPosition(const Position& pos) {
    m_pParent = pos.parent;
    m_pCurrent = pos.current;
    m_pChild = pos.child;
}
