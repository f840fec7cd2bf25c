#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Why a text cannot be loaded as a visitor log, and where.
struct XmlFault {
    std::string reason; // one phrase, without the line
    std::size_t line;   // 1-based
};

// The first fault, in document order, that keeps text from being a well-formed XML 1.0
// document as a visitor log may be one: UTF-8 (or ASCII) only, no entity declarations and no
// attribute defaults. nullopt when there is none. pugixml takes many malformed texts as they
// come, so this runs first; it reads the bytes once, keeps no copy, and never expands or fetches
// anything.
std::optional<XmlFault> FindWellFormednessFault(std::string_view text);

// Bytes [begin, end) of a document.
struct XmlSpan {
    std::size_t begin;
    std::size_t end;
};

// The same check, which also lists, in document order, the content of every element nested
// depth levels deep (the root element is level 1): what a reader that never looks deeper can
// leave out. The list is complete only when there is no fault.
std::optional<XmlFault> FindWellFormednessFault(std::string_view text, std::size_t depth,
                                                std::vector<XmlSpan>& deeper);

// 1-based line of the byte at offset (offset may be text.size()); LF, CR LF and a lone CR
// each end a line, as an XML parser counts them.
std::size_t LineAt(std::string_view text, std::size_t offset);
