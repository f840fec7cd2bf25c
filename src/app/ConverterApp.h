#pragma once

#include <string>

// The application: runs the main dialog modally and ends when it closes.
class CConverterApp {
public:
    // Shows the dialog until the user closes it, with sourceLog (the file the program was
    // started with, if any) in its "Source Log file" field; always false (no message loop
    // follows).
    bool InitInstance(std::string sourceLog = {});
};

extern CConverterApp theApp;
