#include "logformat/LogFormat.h"

#include <array>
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

} // namespace

std::variant<CLogFormat, std::string> CompileLogFormat(std::string_view value) {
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
    return "'" + std::string(value) +
           "' is not one of auto, combined, common, vhost_common, vhost_combined, w3c, or "
           "apache:... / "
           "nginx:...";
}
