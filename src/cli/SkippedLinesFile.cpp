#include "cli/SkippedLinesFile.h"

#include <algorithm>
#include <filesystem>

#include "convert/ConvertError.h"
#include "convert/OutputPathCheck.h"
#include "text/ControlCharacters.h"

namespace {

// A reason alone, or with its detail after a colon.
bool IsReasonText(std::string_view text) {
    for (std::size_t i = 0; i < kSkipReasonCount; ++i) {
        const std::string_view reason = ReasonText(static_cast<SkipReason>(i));
        if (text.starts_with(reason) &&
            (text.size() == reason.size() || text.substr(reason.size()).starts_with(": ")))
            return true;
    }
    return false;
}

bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// True when head starts as the list of one log's skipped lines does: a line number, a tab, a
// reason, a tab and the line's text, its control characters escaped, up to the end of the line
// or of head.
bool IsOneLogsList(std::string_view head) {
    const std::size_t numberEnd = head.find_first_not_of("0123456789");
    if (numberEnd == 0 || numberEnd == std::string_view::npos || head[numberEnd] != '\t')
        return false;
    const std::string_view rest = head.substr(numberEnd + 1);
    const std::size_t reasonEnd = rest.find('\t');
    if (reasonEnd == std::string_view::npos || !IsReasonText(rest.substr(0, reasonEnd)))
        return false;
    std::string_view text = rest.substr(reasonEnd + 1);
    return !HasControlCharacters(text.substr(0, text.find('\n')));
}

// The same for either layout: that of one log, or that of several, whose lines start with the
// log's escaped name and a tab.
bool IsSkippedLinesList(std::string_view head) {
    if (IsOneLogsList(head))
        return true;
    const std::size_t logEnd = head.find('\t');
    return logEnd != std::string_view::npos && !HasControlCharacters(head.substr(0, logEnd)) &&
           IsOneLogsList(head.substr(logEnd + 1));
}

} // namespace

CSkippedLinesFile::CSkippedLinesFile(std::string path, const std::vector<std::string>& accessLogs,
                                     const std::string& visitorLog, bool replaceAnyFile)
    : m_path(std::move(path)), m_replaceAnyFile(replaceAnyFile) {
    if (accessLogs.size() > 1)
        for (const std::string& accessLog : accessLogs)
            m_logColumns.push_back(EscapeControlCharacters(accessLog) + '\t');
    for (const std::string& accessLog : accessLogs) {
        std::error_code unknown;
        if (std::filesystem::equivalent(accessLog, m_path, unknown))
            throw CConvertError(FailureText("it is the access log being converted"));
    }
    if (WouldSaveToSameFile(m_path, visitorLog))
        throw CConvertError(FailureText("it is the visitor log being written"));
    if (const auto refusal = NonListRefusal())
        throw CConvertError(*refusal);
    if (const auto failure = m_list.Open(m_path))
        throw CConvertError(FailureText(*failure));
}

std::string CSkippedLinesFile::FailureText(const std::string& reason) const {
    return "cannot write rejects file '" + m_path + "': " + reason;
}

std::optional<std::string> CSkippedLinesFile::NonListRefusal() const {
    if (m_replaceAnyFile || !WouldReplaceUnexpectedFile(m_path, IsSkippedLinesList))
        return std::nullopt;
    return "will not replace '" + m_path +
           "': it exists and is not a list of skipped lines (--force replaces it anyway)";
}

void CSkippedLinesFile::Add(std::size_t log, std::int64_t lineNumber, SkipReason reason,
                            std::string_view line, std::string_view detail) {
    const std::string record = (m_logColumns.empty() ? std::string() : m_logColumns[log]) +
                               std::to_string(lineNumber) + '\t' +
                               ReasonText(reason, EscapeControlCharacters(detail)) + '\t' +
                               EscapeControlCharacters(line) + '\n';
    if (const auto failure = m_list.Write(record))
        throw CConvertError(FailureText(*failure));
}

void CSkippedLinesFile::Flush() {
    if (const auto failure = m_list.Flush())
        throw CConvertError(FailureText(*failure));
}

std::optional<std::string> CSkippedLinesFile::Save() {
    // Asked again: the file may have come into being while the logs were read.
    if (auto refusal = NonListRefusal())
        return refusal;
    if (const auto failure = m_list.Commit())
        return FailureText(*failure);
    return std::nullopt;
}
