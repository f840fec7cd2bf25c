#pragma once

#include <pugixml.hpp>

#include <string_view>

#include "convert/VisitorStore.h"
#include "files/ByteSink.h"

// Writes a visitor log straight from its records: the root element as the cursor holds it (name
// and attributes), then every visitor of store with its visits. The bytes are those the cursor
// would save for the same document built element by element, so that how a conversion holds
// its data never shows in the file. A reading position, when there is one, goes last inside the
// root as the processing instruction <?tallyvane-position VALUE?>.
void WriteVisitorLog(IByteSink& sink, const pugi::xml_node& root, const CVisitorStore& store,
                     std::string_view positionValue = {});
