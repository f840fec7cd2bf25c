/*
 * Turns a --log-format value into a CLogFormat. "combined" and "w3c" give the built-in readers,
 * three other names stand for Apache format strings, and the "apache:" and "nginx:" prefixes hand
 * the rest to the matching compiler. CompileLogFormat then requires a client address field where
 * the line parser needs one, and records the value as the format's source.
 */
#include "logformat/LogFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "logformat/ApacheFormatCompiler.h"
#include "logformat/NginxFormatCompiler.h"

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kNamedApacheFormats = {{
    {"common", R"(%h %l %u %t "%r" %>s %b)"},
    {"vhost_common", R"(%v %h %l %u %t "%r" %>s %b)"},
    {"vhost_combined", R"(%v:%p %h %l %u %t "%r" %>s %O "%{Referer}i" "%{User-Agent}i")"},
}};

constexpr std::string_view kApachePrefix = "apache:", kNginxPrefix = "nginx:";

std::variant<CLogFormat, std::string> CompileNamedFormat(std::string_view value) {
    if (value == "combined")
        return CLogFormat();
    if (value == "w3c")
        return CLogFormat::W3cExtended();
    for (const auto& [name, format] : kNamedApacheFormats)
        if (value == name)
            return CompileApacheFormat(format);
    if (value.starts_with(kApachePrefix))
        return CompileApacheFormat(value.substr(kApachePrefix.size()));
    if (value.starts_with(kNginxPrefix))
        return CompileNginxFormat(value.substr(kNginxPrefix.size()));
    // Any other value yields the usage error.
    return "'" + std::string(value) +
           "' is not one of auto, combined, common, vhost_common, vhost_combined, w3c, or "
           "apache:... / "
           "nginx:...";
}

} // namespace

std::variant<CLogFormat, std::string> CompileLogFormat(std::string_view value,
                                                       bool clientAddressOptional) {
    auto compiled = CompileNamedFormat(value);
    // Only formats read part by part need a Host field. An error string from a compiler is passed
    // on unchanged.
    if (const CLogFormat* format = std::get_if<CLogFormat>(&compiled);
        // The combined and W3C readers find the client address themselves.
        format && !format->IsCombined() && !format->IsW3c() && !clientAddressOptional &&
        !format->HasField(FieldTarget::Host))
        return std::string("the format names no client address (%h, %a or $remote_addr)");
    if (CLogFormat* format = std::get_if<CLogFormat>(&compiled))
        format->SetSource(value);
    return compiled;
}

bool CLogFormat::HasField(FieldTarget target) const {
    return std::any_of(m_parts.begin(), m_parts.end(), [target](const FormatPart& part) {
        return !part.isLiteral && part.target == target;
    });
}

bool CLogFormat::KeepHeader(std::string_view key) {
    for (FormatPart& part : m_parts)
        if (!part.isLiteral && part.target == FieldTarget::Ignored && part.header == key) {
            part.target = FieldTarget::HostHeader;
            m_keptHeader = key;
            return true;
        }
    return false;
}

std::string HeaderKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}
