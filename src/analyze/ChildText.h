#pragma once

#include <string>
#include <string_view>

#include "xml/XmlCursor.h"

// The text of the first element named name among the children that start at start, or "". The
// cursor is left at the element found.
std::string ChildText(CXmlCursor& cursor, const CXmlCursor::Position& start, std::string_view name);
