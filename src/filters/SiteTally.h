#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Lines counted by the site (virtual host) that served them, so that the user can choose one.
// A site already seen costs a hash lookup and no allocation.
class CSiteTally {
public:
    struct Site {
        std::string name;
        std::int64_t lines = 0;
    };

    void Add(std::string_view site);
    void Clear() { m_lines.clear(); }
    bool Empty() const { return m_lines.empty(); }
    std::size_t Count() const { return m_lines.size(); }
    // The count largest, most lines first, equal counts by name.
    std::vector<Site> Largest(std::size_t count) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, std::int64_t, Hash, std::equal_to<>> m_lines;
};
