#include "xml/XmlCursor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "xml/AtomicFileWriter.h"
#include "xml/DocumentMemory.h"
#include "xml/XmlText.h"

namespace {

// Declarations, and text at the top level (fragment mode), are kept as nodes so that the
// checks below see them.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_fragment;

[[noreturn]] void ThrowMissing(const char* what) {
    throw CXmlError(E_POINTER_STATUS, std::string("XML cursor has no ") + what);
}

[[noreturn]] void ThrowOutOfMemory() {
    throw CXmlError(E_OUTOFMEMORY_STATUS, "not enough memory for the XML document");
}

// pugixml takes more than XML does at the top level; a document has exactly one root element,
// no text beside it, and a declaration only at its very start.
std::string TopLevelFault(const pugi::xml_document& document) {
    int elements = 0;
    bool first = true;
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling(), first = false) {
        switch (n.type()) {
        case pugi::node_element:
            ++elements;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            return "Text outside the root element";
        case pugi::node_declaration:
            if (!first)
                return "XML declaration not at the start of the document";
            break;
        default:
            break;
        }
    }
    if (elements == 0)
        return "No document element found";
    if (elements > 1)
        return "More than one root element";
    return {};
}

pugi::xml_attribute FindAttribute(const pugi::xml_node& element, std::string_view name) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (name == a.name())
            return a;
    return {};
}

// Whole content of a file, or the system's reason for failing.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        content.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// Why a parse is rejected, or "" when the document is sound.
std::string ParseFault(const pugi::xml_parse_result& result, const pugi::xml_document& document) {
    if (result.status == pugi::status_out_of_memory)
        ThrowOutOfMemory();
    if (!result)
        return std::string(result.description()) + " at byte " + std::to_string(result.offset);
    return TopLevelFault(document);
}

} // namespace

CXmlCursor::CXmlCursor() {
    if (!document_memory::IsInstalled())
        ReportDocumentFailure(kXmlNotRegisteredText);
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
    return ParseInto(document, text);
}

bool CXmlCursor::LoadFile(const std::string& path) {
    pugi::xml_document& document = RequireDocument();
    document.reset();
    ResetPositions();
    std::string content;
    std::string reason;
    if (!ReadWholeFile(path, content, reason))
        return RejectParse(reason);
    return ParseInto(document, content);
}

bool CXmlCursor::ParseInto(pugi::xml_document& document, std::string_view text) {
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), kParseOptions);
    std::string fault = ParseFault(result, document);
    if (fault.empty())
        return true;
    document.reset();
    return RejectParse(std::move(fault));
}

bool CXmlCursor::SaveFile(const std::string& path) const {
    const pugi::xml_document& document = RequireDocument();
    const auto failure = WriteFileAtomically(path, [&](pugi::xml_writer& writer) {
        document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        writer.write("\n", 1);
    });
    if (failure)
        throw CXmlError(E_FAIL_STATUS, "cannot write visitor log '" + path + "': " + *failure);
    return true;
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

void CXmlCursor::Rewind() { ResetPositions(); }

void CXmlCursor::RewindChildren() { m_pChild = {}; }

void CXmlCursor::SetPosition(const Position& pos) {
    m_pParent = pos.parent;
    m_pCurrent = pos.current;
    m_pChild = pos.child;
}
