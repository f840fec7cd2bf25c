#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string_view>

#include "convert/SecondProcessor.h"
#include "convert/VisitorStore.h"
#include "files/ByteSink.h"

// How the visitors' text is produced: on the calling thread alone, or in blocks of so many units
// (a visitor's tags or one visit each) on the calling thread and a helper at once. The bytes are
// the same either way.
struct VisitorLogThreads {
    bool withHelper = HasSecondProcessor();
    // About a mebibyte of text on common logs: few hand-overs, little memory in flight.
    std::size_t unitsPerBlock = 4096;
};

// Writes a visitor log straight from its records: the root element as the cursor holds it (name
// and attributes), then every visitor of store with its visits. The bytes are those the cursor
// would save for the same document built element by element, so that how a conversion holds
// its data never shows in the file. A reading position, when there is one, goes last inside the
// root as the processing instruction <?tallyvane-position VALUE?>. store is only read, from
// both threads when there are two; the sink is written from the calling thread alone.
void WriteVisitorLog(IByteSink& sink, const pugi::xml_node& root, const CVisitorStore& store,
                     std::string_view positionValue = {}, const VisitorLogThreads& threads = {});
