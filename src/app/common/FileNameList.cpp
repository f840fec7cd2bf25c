#include "app/common/FileNameList.h"

#include <algorithm>

namespace {

constexpr std::string_view kSeparator = "; ";
constexpr char kQuote = '"';

bool NeedsQuotes(std::string_view name) {
    return name.find(kSeparator) != std::string_view::npos ||
           (!name.empty() && name.front() == kQuote);
}

// Reads a quoted name at the start of rest. On success the name is stored and rest moves past
// the closing quote; false leaves both untouched.
bool ReadQuotedName(std::string_view& rest, std::string& name) {
    std::string unquoted;
    for (std::size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] != kQuote) {
            unquoted.push_back(rest[at]);
            continue;
        }
        if (at + 1 < rest.size() && rest[at + 1] == kQuote) {
            unquoted.push_back(kQuote);
            ++at;
            continue;
        }
        name = std::move(unquoted);
        rest.remove_prefix(at + 1);
        return true;
    }
    return false;
}

} // namespace

std::string JoinFileNames(const std::vector<std::string>& names) {
    std::string field;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        if (!field.empty())
            field += kSeparator;
        if (!NeedsQuotes(name)) {
            field += name;
            continue;
        }
        field += kQuote;
        for (const char c : name) {
            if (c == kQuote)
                field += kQuote;
            field += c;
        }
        field += kQuote;
    }
    return field;
}

std::vector<std::string> SplitFileNames(std::string_view field) {
    std::vector<std::string> names;
    std::string_view rest = field;
    while (!rest.empty()) {
        std::string name;
        if (rest.front() == kQuote)
            ReadQuotedName(rest, name);
        // Text after a closing quote, up to the next separator, still belongs to the name: a
        // field typed by hand is read as it was most likely meant.
        const std::size_t end = std::min(rest.find(kSeparator), rest.size());
        name += rest.substr(0, end);
        rest.remove_prefix(end);
        if (rest.starts_with(kSeparator))
            rest.remove_prefix(kSeparator.size());
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}
