#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Status codes carried by CXmlError, with the values the Windows platform gives them.
inline constexpr std::uint32_t E_POINTER_STATUS = 0x80004003u;
inline constexpr std::uint32_t E_OUTOFMEMORY_STATUS = 0x8007000Eu;
inline constexpr std::uint32_t E_FAIL_STATUS = 0x80004005u;

// A failure of the XML layer: a missing reference, an allocation or a write that failed.
// what() is one sentence for the user; status() the code for callers that branch on it.
class CXmlError : public std::runtime_error {
public:
    CXmlError(std::uint32_t status, const std::string& description)
        : std::runtime_error(description), m_status(status) {}
    std::uint32_t status() const { return m_status; }

private:
    std::uint32_t m_status;
};

// Text shown when a cursor cannot make its document. (A library that is linked in cannot be
// missing, so there is no "not registered" case.)
inline constexpr std::string_view kXmlCreateFailedText = "Unable to create MSXML instance";

// Who tells the user that a document could not be made: the dialog shows a message box, the
// command line writes to stderr. Default: standard error.
using DocumentFailureReporter = std::function<void(std::string_view text)>;
void SetDocumentFailureReporter(DocumentFailureReporter reporter);
void ReportDocumentFailure(std::string_view text);
