#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The patterns of a parser list gathered into RE2 sets, which tell in a few passes over an
// agent which of them can match it, so that PCRE2 need only try those instead of every pattern
// in turn. RE2 is only ever asked to narrow the search: PCRE2 still decides each match, so
// a pattern RE2 wrongly takes for a match costs a try and nothing else.
class CPatternSet {
public:
    CPatternSet();
    ~CPatternSet();
    CPatternSet(CPatternSet&&) noexcept;
    CPatternSet& operator=(CPatternSet&&) noexcept;

    // The next pattern of the list, whose index is the number of patterns added before it.
    void Add(std::string_view pattern, bool caseless);
    // Makes the set ready; patterns cannot be added after.
    void Compile();

    // The indices, ascending, of the patterns that may match subject: those RE2 finds in it
    // and those RE2 does not accept. None when the set cannot tell, and every pattern must
    // then be tried.
    std::optional<std::vector<int>> Candidates(std::string_view subject) const;
    // How many patterns RE2 does not accept; PCRE2 alone tries them, on every agent.
    std::size_t Rejected() const { return m_rejected.size(); }

private:
    struct Engine; // RE2's sets, kept out of this header: RE2 declares its set in its class

    std::unique_ptr<Engine> m_engine;
    std::vector<int> m_rejected; // ascending
    int m_added = 0;
    bool m_compiled = false;
};
