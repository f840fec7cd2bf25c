#pragma once

#include <pugixml.hpp>

#include "files/ByteSink.h"

// pugixml saves a document into its own writer; this one hands each piece on to a byte sink.
class CXmlSinkWriter final : public pugi::xml_writer {
public:
    explicit CXmlSinkWriter(IByteSink& sink) : m_sink(sink) {}

    void write(const void* data, size_t size) override {
        m_sink.Write({static_cast<const char*>(data), size});
    }

private:
    IByteSink& m_sink;
};
