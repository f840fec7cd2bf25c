#pragma once

#include <stdexcept>
#include <string>

// A conversion that cannot go on: the access log cannot be opened or read. what() is one
// sentence naming the file and the system's reason.
class CConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
