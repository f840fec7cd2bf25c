#pragma once

#include <string>

// Temporary files that must not outlive the process. While one is registered, SIGINT, SIGTERM
// and SIGHUP remove it before the signal takes its usual course (the process still ends with
// status 128+n). A signal that was being ignored stays ignored.
class CTempFileRegistration {
public:
    // Registers path (absolute) before the file exists, so that no moment is left uncovered.
    // Throws std::length_error for a path longer than the system allows.
    explicit CTempFileRegistration(const std::string& path);
    // Forgets the path; the file itself is left alone (renamed or already removed).
    ~CTempFileRegistration();
    CTempFileRegistration(const CTempFileRegistration&) = delete;
    CTempFileRegistration& operator=(const CTempFileRegistration&) = delete;

private:
    int m_nSlot;
};
