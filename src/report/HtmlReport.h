#pragma once

#include <optional>
#include <string>

#include "files/ByteSink.h"
#include "report/ReportContent.h"

// The policy the report states in its Content-Security-Policy meta element: nothing may be
// fetched or run but the page's own style and script, named by their hashes, and pictures
// written into the page as data: URLs.
std::string ReportContentSecurityPolicy();

// content as one self-contained HTML page: its title, the totals, a chart for each series, and
// the visitor table. Every text from the visitor log or the command line is escaped.
void WriteHtmlReport(IByteSink& out, const ReportContent& content);

// WriteHtmlReport into the file at path, replaced whole or not at all. Nothing on success,
// else "cannot write report 'PATH': REASON".
std::optional<std::string> SaveHtmlReport(const std::string& path, const ReportContent& content);
