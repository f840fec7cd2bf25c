#pragma once

#include <string>
#include <string_view>

// The escaping the cursor's writer (pugixml 1.13) applies when it saves a document, so that a
// visitor log written straight from records has the same bytes as one saved through a cursor.
// Both take text that is already XML-safe (see XmlText.h) and contains no NUL.

// Attribute values, between double quotes: & < " and every C0 control (tab, LF and CR
// included) are escaped; > and ' are not.
void AppendEscapedAttribute(std::string& out, std::string_view value);

// Element text: & < > and the C0 controls other than tab, LF and CR are escaped.
void AppendEscapedText(std::string& out, std::string_view text);
