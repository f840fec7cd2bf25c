/*
 * Holds one process-wide failure reporter behind a mutex; each report goes to it, or to standard
 * error when none is set.
 */
#include "xml/XmlError.h"

#include <iostream>
#include <mutex>

namespace {
std::mutex g_reporterMutex;
DocumentFailureReporter g_reporter;
} // namespace

void SetDocumentFailureReporter(DocumentFailureReporter reporter) {
    const std::lock_guard lock(g_reporterMutex);
    g_reporter = std::move(reporter);
}

void ReportDocumentFailure(std::string_view text) {
    DocumentFailureReporter reporter;
    {
        const std::lock_guard lock(g_reporterMutex);
        // Called outside the lock, so a reporter that sets a new reporter cannot deadlock.
        reporter = g_reporter;
    }
    if (reporter)
        reporter(text);
    else
        std::cerr << text << '\n';
}
