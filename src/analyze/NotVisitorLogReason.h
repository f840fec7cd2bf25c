#pragma once

#include <string>

#include "xml/XmlCursor.h"

// Why a well-formed file loaded into cursor, whose root element is not dataroot, is not read:
// "it is not a visitor log (its root element is <html>)". Site owners know files by what they
// are, not by the names of their elements.
std::string NotVisitorLogReason(const CXmlCursor& cursor);
