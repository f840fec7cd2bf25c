#include "convert/RotatedLogs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::array<std::string_view, 4> kCompressionSuffixes = {".gz", ".xz", ".bz2", ".zst"};

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsCompressionSuffix(std::string_view text) {
    return std::find(kCompressionSuffixes.begin(), kCompressionSuffixes.end(), text) !=
           kCompressionSuffixes.end();
}

// A file name read as a set's name followed by ".N" or ".N.gz" (or another compression suffix).
struct NumberedName {
    std::string_view setName;
    std::uint64_t number;
};

std::optional<NumberedName> ReadNumbered(std::string_view fileName) {
    std::string_view rest = fileName;
    const std::size_t lastDot = rest.rfind('.');
    if (lastDot != std::string_view::npos && IsCompressionSuffix(rest.substr(lastDot)))
        rest = rest.substr(0, lastDot);
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view digits = rest.substr(dot + 1);
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return NumberedName{rest.substr(0, dot), number};
}

// Where a file name stands in the set: nothing for the set's own name (the newest log), else its
// number; no answer when it is not in the set.
std::optional<std::optional<std::uint64_t>> PlaceInSet(std::string_view fileName,
                                                       std::string_view setName) {
    if (fileName == setName)
        return std::optional<std::uint64_t>();
    const auto numbered = ReadNumbered(fileName);
    if (numbered && numbered->setName == setName)
        return std::optional<std::uint64_t>(numbered->number);
    return std::nullopt;
}

// The set name that the most names fit, the earliest on a tie. A name fits at most two set
// names: itself, and what is left without its number and suffix.
std::string_view LikeliestSetName(const std::vector<std::string>& names) {
    std::unordered_map<std::string_view, std::size_t> fits;
    std::vector<std::string_view> candidates; // in the order first met
    const auto count = [&](std::string_view setName) {
        if (setName.empty())
            return;
        if (fits[setName]++ == 0)
            candidates.push_back(setName);
    };
    for (const std::string& name : names) {
        const std::string_view fileName = FileNameOf(name);
        if (const auto numbered = ReadNumbered(fileName))
            count(numbered->setName);
        count(fileName);
    }
    std::string_view best;
    for (std::string_view candidate : candidates)
        if (best.empty() || fits[candidate] > fits[best])
            best = candidate;
    return best;
}

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

} // namespace

std::string RotatedSetOrder::StraysText() const {
    std::string list;
    for (std::size_t i = 0; i < strays.size(); ++i) {
        if (i > 0)
            list += i + 1 == strays.size() ? " and " : ", ";
        list += Quoted(strays[i]);
    }
    const std::string name = setName.empty() ? "NAME" : setName;
    return list + (strays.size() == 1 ? " does" : " do") + " not fit one rotated set of " +
           Quoted(name) + ", whose logs are " + name + ", " + name + ".N and " + name +
           ".N.gz (or .xz, .bz2, .zst), each number given once";
}

RotatedSetOrder OrderRotatedSet(const std::vector<std::string>& names) {
    RotatedSetOrder order;
    const std::string_view setName = LikeliestSetName(names);
    order.setName = setName;

    struct Member {
        std::size_t index;                   // in names
        std::optional<std::uint64_t> number; // nothing for the newest log
    };
    std::vector<Member> members;
    std::vector<std::size_t> strays;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto place = PlaceInSet(FileNameOf(names[i]), setName);
        if (place && !setName.empty())
            members.push_back({i, *place});
        else
            strays.push_back(i);
    }

    // Two logs with one number cannot both be right; neither is guessed at.
    std::unordered_map<std::optional<std::uint64_t>, std::size_t> uses;
    for (const Member& member : members)
        ++uses[member.number];
    for (const Member& member : members)
        if (uses[member.number] > 1)
            strays.push_back(member.index);
    if (!strays.empty()) {
        std::sort(strays.begin(), strays.end()); // as the user gave them
        for (std::size_t i : strays)
            order.strays.push_back(names[i]);
        return order;
    }

    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
        if (!a.number || !b.number)
            return a.number.has_value() && !b.number.has_value();
        return *a.number > *b.number;
    });
    for (const Member& member : members)
        order.oldestFirst.push_back(names[member.index]);
    return order;
}

std::vector<std::string> OldestFirstIfRotatedSet(const std::vector<std::string>& names) {
    if (names.size() < 2)
        return names;
    RotatedSetOrder order = OrderRotatedSet(names);
    return order.strays.empty() ? std::move(order.oldestFirst) : names;
}
