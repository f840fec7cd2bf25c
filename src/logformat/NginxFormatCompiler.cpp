/*
 * Compiles an nginx log_format string by walking it byte by byte. Bytes other than '$' become
 * literal text, and each '$' starts a variable that is looked up in kVariables. Variables not in
 * the table still become Ignored fields, so like any field they must be followed by literal text.
 * Time variables get a StrftimeReader, http_ variables carry their header key for KeepHeader, and
 * the builder settles ranks at the end.
 */
#include "logformat/NginxFormatCompiler.h"

#include <array>
#include <cctype>
#include <utility>

#include "logformat/LogFormatBuilder.h"

namespace {

struct Variable {
    std::string_view name;
    FieldTarget target;
    int rank;
};

// Among variables of one slot the lower rank wins in LogFormatBuilder::Finish; for example,
// $request_uri (Url, rank 0) is kept over $uri (UrlPath, rank 1).
constexpr std::array kVariables = {
    Variable{"remote_addr", FieldTarget::Host, 0},
    Variable{"remote_user", FieldTarget::User, 0},
    Variable{"time_local", FieldTarget::LoggedDate, 0},
    Variable{"time_iso8601", FieldTarget::PatternDate, 0},
    Variable{"msec", FieldTarget::PatternDate, 1},
    Variable{"request", FieldTarget::Request, 0},
    Variable{"request_method", FieldTarget::Method, 0},
    Variable{"request_uri", FieldTarget::Url, 0},
    Variable{"uri", FieldTarget::UrlPath, 1},
    Variable{"document_uri", FieldTarget::UrlPath, 2},
    Variable{"args", FieldTarget::Arguments, 0},
    Variable{"query_string", FieldTarget::Arguments, 0},
    Variable{"server_protocol", FieldTarget::Protocol, 0},
    Variable{"status", FieldTarget::Status, 0},
    Variable{"body_bytes_sent", FieldTarget::Bytes, 0},
    Variable{"bytes_sent", FieldTarget::Bytes, 1},
    Variable{"http_referer", FieldTarget::Referrer, 0},
    Variable{"http_user_agent", FieldTarget::Agent, 0},
    Variable{"host", FieldTarget::Server, 0},
    Variable{"server_name", FieldTarget::Server, 1},
};

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The variable's name at format[i] ('$'), bare or in braces, and the index after it; an empty
// name when there is none.
std::pair<std::string_view, std::size_t> NameAt(std::string_view format, std::size_t i) {
    std::size_t start = i + 1;
    const bool braced = start < format.size() && format[start] == '{';
    if (braced)
        ++start;
    std::size_t end = start;
    while (end < format.size() && IsNameCharacter(format[end]))
        ++end;
    // An unclosed brace, as in "${status", gives no name.
    if (braced && (end == format.size() || format[end] != '}'))
        return {{}, end};
    // For a braced name the returned index skips the '}'; for example, "${status}x" at i=0 gives
    // "status" and 9.
    return {format.substr(start, end - start), braced ? end + 1 : end};
}

} // namespace

std::variant<CLogFormat, std::string> CompileNginxFormat(std::string_view format) {
    LogFormatBuilder builder;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '$') {
            builder.AddLiteral(format.substr(i, 1));
            ++i;
            continue;
        }
        // Positions in messages count from 1.
        const std::size_t position = i + 1;
        auto [name, next] = NameAt(format, i);
        const std::string_view written = format.substr(i, next - i);
        // A '$' with no name after it, for example at the end or before a space, is an error.
        if (name.empty())
            return "unknown variable '" + std::string(written) + "' at position " +
                   std::to_string(position);
        // "$uri$is_args$args": "?a=1" after the path, or nothing.
        if (name == "is_args" && next < format.size() && format[next] == '$') {
            const auto [following, after] = NameAt(format, next);
            if (following == "args" || following == "query_string") {
                if (auto error = builder.AddField(FieldTarget::Query, 0,
                                                  format.substr(i, after - i), position))
                    return *error;
                i = after;
                continue;
            }
        }
        FieldTarget target = FieldTarget::Ignored;
        int rank = 0;
        // Unknown names keep Ignored and rank 0.
        for (const Variable& variable : kVariables)
            if (variable.name == name) {
                target = variable.target;
                rank = variable.rank;
            }
        StrftimeReader time;
        if (target == FieldTarget::PatternDate)
            time = std::get<StrftimeReader>(
                StrftimeReader::Compile(name == "msec" ? "sec" : "%Y-%m-%dT%H:%M:%S%z"));
        constexpr std::string_view kHeaderPrefix = "http_";
        // For example, $http_x_forwarded_for gets the header "x-forwarded-for", which KeepHeader
        // can later choose; other variables get "".
        const std::string header =
            name.starts_with(kHeaderPrefix) ? HeaderKey(name.substr(kHeaderPrefix.size())) : "";
        if (auto error = builder.AddField(target, rank, written, position, time, header))
            return *error;
        i = next;
    }
    return builder.Finish(FieldEscaping::Nginx);
}
