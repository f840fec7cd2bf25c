/*
 * Defines the report command: the constructor registers the title, row count, class options and
 * the two file paths with CLI11, and Run turns them into a report request, refuses an output path
 * it cannot use, reads the visitor log and saves the HTML page. The row text passes through
 * ParseRowLimit twice, once in the option's validator at parse time and once in Run. Both path
 * checks come before the visitor log is read.
 */
#include "cli/ReportCommand.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/CliMessages.h"
#include "files/AtomicFileWriter.h"
#include "report/HtmlReport.h"

namespace {

// "all" for every row, else a positive whole number; nothing for any other text.
std::optional<std::optional<std::size_t>> ParseRowLimit(std::string_view text) {
    // The outer optional tells valid text from invalid; an empty inner optional means no limit, so
    // "all" gives a filled outer holding nothing.
    if (text == "all")
        return std::optional<std::size_t>();
    std::size_t count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    // Rejected examples: "12x" stops at 'x', so stop is not end; "0" fails on count == 0; a number
    // too large for size_t sets an error; "" is tested directly.
    if (text.empty() || error != std::errc() || stop != end || count == 0)
        return std::nullopt;
    return std::optional<std::size_t>(count);
}

// Whether both paths name one existing file, which the report would replace.
bool SameFile(const std::string& a, const std::string& b) {
    // With an error code, equivalent returns false on failure, so a report path that does not
    // exist yet counts as a different file.
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}

} // namespace

CReportCommand::CReportCommand(CLI::App& app) {
    CLI::App& command = AddTo(app, "report",
                              "Write REPORT as one self-contained HTML page: the totals and "
                              "charts of VISITOR_LOG and its visitors with the most visits");
    // The option is kept so that Run can tell whether --title was given at all, even as empty
    // text, instead of testing m_title.
    m_titleOption =
        command
            .add_option("--title", m_title,
                        "The page's title (default: the visitor log's file name and its dates)")
            ->type_name("TEXT");
    command
        .add_option("--rows", m_rows,
                    "List the N visitors with the most visits, or all of them "
                    "(default: " +
                        std::to_string(kDefaultReportRows) + ")")
        ->type_name("N|all")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                // A CLI11 validator accepts the value by returning an empty string and rejects it
                // with any other text, which becomes the error.
                if (ParseRowLimit(value))
                    return {};
                return "'" + value + "' is neither a positive whole number nor all";
            },
            ""));
    AddClassesOptions(command, m_classes,
                      "Add charts of who made the visits: the visits of people, of robots and "
                      "unidentified, the top browsers, systems and robots and, with a country "
                      "database, the top countries");
    command.add_option("VISITOR_LOG", m_request.visitorLog, "Visitor log to read")->required();
    command.add_option("REPORT", m_reportPath, "HTML file to write")->required();
}

int CReportCommand::Run() {
    // The validator has already rejected any given text that ParseRowLimit refuses, so the outer
    // optional is dereferenced without a test.
    m_request.rows = *ParseRowLimit(m_rows);
    if (m_titleOption->count() > 0)
        m_request.title = m_title;
    const std::string cannotWrite = "cannot write report '" + m_reportPath + "': ";
    // Told before the visitor log is read, which may take a while.
    if (SameFile(m_reportPath, m_request.visitorLog))
        return Fail(cannotWrite + "it is the visitor log being read");
    if (const auto reason = CheckFileWritable(m_reportPath))
        return Fail(cannotWrite + *reason);
    CRequestedClassTally classes(m_classes);
    CXmlCursor cursor;
    const ReportContentResult result = ReadReportContent(cursor, m_request, classes.Get());
    if (!result.error.empty())
        return Fail("cannot load visitor log '" + m_request.visitorLog + "': " + result.error);
    // SaveHtmlReport's sentence is told as it is, without the cannotWrite prefix.
    if (const auto failure = SaveHtmlReport(m_reportPath, result.content))
        return Fail(*failure);
    return FinishOutput();
}

std::string CReportCommand::OutOfMemoryText() const {
    return "cannot write report '" + m_reportPath + "': not enough memory";
}
