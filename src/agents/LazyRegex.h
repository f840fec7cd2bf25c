#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

// Where each capture group of a match lies in the subject; an unset group is empty.
class CRegexMatch {
public:
    // The text of group n (1 to 9 in the data set), empty when the pattern has no such group
    // or the group took no part in the match.
    std::string_view Group(int n) const;

private:
    friend class CLazyRegex;
    std::vector<std::string_view> m_groups; // [0] is the whole match
};

// A pattern kept as text until it is first tried: a data set of a thousand patterns loads
// quickly, and only the ones that agents actually reach are ever compiled. Not for use from
// several threads at once.
class CLazyRegex {
public:
    CLazyRegex(std::string pattern, bool caseless);
    ~CLazyRegex();
    CLazyRegex(CLazyRegex&&) noexcept;
    CLazyRegex& operator=(CLazyRegex&&) noexcept;

    // The match of the pattern anywhere in subject; none also when the pattern does not compile.
    std::optional<CRegexMatch> Search(std::string_view subject);
    // Compiles now; PCRE2's reason when the pattern cannot be compiled.
    std::optional<std::string> CompileError();
    const std::string& Pattern() const { return m_pattern; }
    bool Caseless() const { return m_caseless; }

private:
    struct CodeDeleter {
        void operator()(pcre2_real_code_8* code) const;
    };
    struct MatchDataDeleter {
        void operator()(pcre2_real_match_data_8* data) const;
    };

    bool Compile();

    std::string m_pattern;
    bool m_caseless = false;
    bool m_tried = false;
    std::optional<std::string> m_error;
    std::unique_ptr<pcre2_real_code_8, CodeDeleter> m_code;
    std::unique_ptr<pcre2_real_match_data_8, MatchDataDeleter> m_matchData;
};
