/*
 * Names the loaded document's root element, or gives an empty name when the cursor holds no
 * document.
 */
#include "analyze/NotVisitorLogReason.h"

#include <string_view>

std::string NotVisitorLogReason(const CXmlCursor& cursor) {
    const pugi::xml_document* document = cursor.Document();
    const std::string_view root = document ? document->document_element().name() : "";
    return "it is not a visitor log (its root element is <" + std::string(root) + ">)";
}
