#pragma once

#include <string_view>

// Where produced bytes go, piece by piece, in order: a file being saved, standard output, a
// string. Whatever a piece holds (XML, CSV, a picture) is the producer's business.
class IByteSink {
public:
    virtual void Write(std::string_view bytes) = 0;

protected:
    ~IByteSink() = default;
};
