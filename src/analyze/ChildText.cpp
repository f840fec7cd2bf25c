#include "analyze/ChildText.h"

std::string ChildText(CXmlCursor& cursor, const CXmlCursor::Position& start,
                      std::string_view name) {
    // From the first child each time: a file edited by hand may have them in any order.
    cursor.SetPosition(start);
    return cursor.FindElement(name) ? cursor.GetText() : std::string();
}
