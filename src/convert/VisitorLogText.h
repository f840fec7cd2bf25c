#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "convert/VisitorBlockCutter.h"
#include "convert/VisitorStore.h"

// The text of a visitor log, in the pieces it is written in: the declaration and the root's
// opening tag, the visitors block by block, and the root's end. Put together they give the
// bytes the cursor would save for the same document built element by element.

// The declaration and the root's opening tag, with the root's name and attributes as the cursor
// holds them; for a root without content (no visitor, no reading position) the whole document.
void AppendVisitorLogStart(std::string& out, const pugi::xml_node& root, bool hasContent);

// The visitors of block, visits included; afterVisit is called after each visit, so that the
// text can be passed on while a visitor with many visits is still being written.
void AppendVisitorBlock(std::string& out, const CVisitorStore& store, const VisitorBlock& block,
                        const std::function<void()>& afterVisit = {});

// The reading position, when there is one, as the processing instruction
// <?tallyvane-position VALUE?>, and the root's closing tag.
void AppendVisitorLogEnd(std::string& out, const pugi::xml_node& root,
                         std::string_view positionValue);
