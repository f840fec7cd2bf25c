#include "cli/CliMessages.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "cli/TerminalText.h"
#include "xml/XmlError.h"

// Messages name files and quote arguments, and those may hold anything a file name can.
void PrintMessage(std::string_view message) {
    std::cerr << "tallyvane-cli: " << ToTerminalText(message) << '\n';
}

void PrintWarning(std::string_view message) {
    PrintMessage("warning: " + std::string(message));
}

int Fail(std::string_view message) {
    PrintMessage(message);
    return kExitFailure;
}

int FailUsage(std::string_view message) {
    PrintMessage(message);
    std::cerr << "Run with --help for more information.\n";
    return kExitUsage;
}

int FinishOutput() {
    std::cout.flush();
    if (!std::cout)
        return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
}

// pugixml reports running out through CXmlError, the standard library through bad_alloc.
bool IsOutOfMemory(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return true;
    const auto* xmlError = dynamic_cast<const CXmlError*>(&error);
    return xmlError && xmlError->status() == E_OUTOFMEMORY_STATUS;
}
