#pragma once

// The application: runs the main dialog modally and ends when it closes.
class CConverterApp {
public:
    // Shows the dialog until the user closes it; always false (no message loop follows).
    bool InitInstance();
};

extern CConverterApp theApp;
