#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xml/XmlError.h"

class CFileContent;

// A DOM document plus a three-level position in it (parent, current element, remembered child),
// moved by name-based steps. Texts crossing this class are UTF-8; AppendElement and SetAttribute
// make any byte string safe for XML on the way in (see XmlText.h).
// One thread at a time; never copied.
class CXmlCursor {
public:
    // Opaque saved position, for callers that index elements they built themselves.
    struct Position {
        pugi::xml_node parent;
        pugi::xml_node current;
        pugi::xml_node child;
    };

    CXmlCursor();
    virtual ~CXmlCursor();
    CXmlCursor(const CXmlCursor&) = delete;
    CXmlCursor& operator=(const CXmlCursor&) = delete;

    // Replace the document with a parsed text; true when parsed. Empty text makes a new empty
    // document. A rejected text leaves the document empty and its reason in GetParseError().
    // Positions are reset in every case.
    bool InitDocument(std::string_view text = {});

    // Replace the document with the file's content; false (reason in GetParseError()) when the
    // file cannot be read or parsed. Positions are reset in every case.
    bool LoadFile(const std::string& path);

    // As LoadFile, for a reader that never looks below a certain depth: the whole file is
    // checked, but the document keeps only the elements at most depth levels deep (the root
    // element is level 1), those at depth with their attributes and without their content.
    bool LoadFileOutline(const std::string& path, std::size_t depth);

    // Decides, from an element at the outline's depth and its attributes, whether it keeps its
    // whole content.
    using ContentWanted = std::function<bool(const pugi::xml_node& element)>;
    // As LoadFileOutline, except that the elements at depth that wanted picks keep their whole
    // content: one visitor's visits can be read without the rest of the file taking memory.
    // That content keeps every piece of text, whitespace-only ones too, so that GetText gives
    // its values whole.
    bool LoadFileOutline(const std::string& path, std::size_t depth, const ContentWanted& wanted);

    // Write the whole document to path (see AtomicFileWriter.h for how). Throws CXmlError naming
    // the path and the system's reason when the file cannot be written.
    void SaveFile(const std::string& path) const;

    // Move to the next element among the parent's children (the next one named name, when name
    // is not empty); false and nothing moved when there is none. Throws E_POINTER without parent.
    bool FindElement(std::string_view name = {});

    // Descend into the current element; false when there is no current element.
    bool StepInto();

    // Ascend one level; false, nothing changed, when the parent is the document node.
    bool StepOut();

    // Create an element (with text as its only content when text is not empty) right after the
    // current element, or right before it with bBefore, or under it beside the child position
    // with bAsChild; it becomes the current (or child) element. False only with bAsChild and no
    // current element.
    bool AppendElement(std::string_view name, std::string_view text = {}, bool bBefore = false,
                       bool bAsChild = false);

    // Value of the current element's attribute, or "" when it is absent or empty.
    // Throws E_POINTER when there is no current element.
    std::string GetAttribute(std::string_view name) const;

    // Text of the current element: all its text and CDATA children joined in order (comments and
    // processing instructions left out), or "" when it has none.
    // Throws E_POINTER when there is no current element.
    std::string GetText() const;

    // Set (or replace) an attribute of the current element; false when there is no current element.
    bool SetAttribute(std::string_view name, std::string_view value);
    bool SetAttribute(std::string_view name, std::int64_t value);

    // Forget the child and current positions; the parent becomes the document node.
    void Rewind();

    // Forget the child position only.
    void RewindChildren();

    // Reason of the last rejected parse or load, trailing CR/LF removed; "" before any rejection.
    const std::string& GetParseError() const { return m_strParseError; }

    Position GetPosition() const { return {m_pParent, m_pCurrent, m_pChild}; }
    // Restore a position taken from this cursor's current document.
    void SetPosition(const Position& pos);

    // The document, for tests and serialisation; null only when it could not be created.
    const pugi::xml_document* Document() const { return m_pDocument.get(); }

private:
    bool CreateDocument();
    void ResetPositions();
    bool RejectParse(std::string reason);
    // Empties the document and opens the file at path into content; the reason when it cannot.
    std::optional<std::string> OpenForLoad(const std::string& path, CFileContent& content);
    // True when fault is empty; otherwise the document is emptied and the fault kept.
    bool Accept(pugi::xml_document& document, std::string fault);
    pugi::xml_node RequireParent() const;
    pugi::xml_document& RequireDocument() const;

    std::unique_ptr<pugi::xml_document> m_pDocument;
    pugi::xml_node m_pParent;
    pugi::xml_node m_pCurrent;
    pugi::xml_node m_pChild;
    std::string m_strParseError;
};
