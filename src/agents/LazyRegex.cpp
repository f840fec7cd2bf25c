#include "agents/LazyRegex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

std::string_view CRegexMatch::Group(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= m_groups.size())
        return {};
    return m_groups[static_cast<std::size_t>(n)];
}

CLazyRegex::CLazyRegex(std::string pattern, bool caseless)
    : m_pattern(std::move(pattern)), m_caseless(caseless) {}

CLazyRegex::~CLazyRegex() = default;
CLazyRegex::CLazyRegex(CLazyRegex&&) noexcept = default;
CLazyRegex& CLazyRegex::operator=(CLazyRegex&&) noexcept = default;

void CLazyRegex::CodeDeleter::operator()(pcre2_code* code) const {
    pcre2_code_free(code);
}

void CLazyRegex::MatchDataDeleter::operator()(pcre2_match_data* data) const {
    pcre2_match_data_free(data);
}

bool CLazyRegex::Compile() {
    if (m_tried)
        return m_code != nullptr;
    m_tried = true;
    // Bytes, not UTF-8: agents in logs are often not valid UTF-8, and the patterns only
    // need ASCII to tell devices and browsers apart.
    const uint32_t options = m_caseless ? PCRE2_CASELESS : 0;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(m_pattern.data()), m_pattern.size(),
                               options, &errorCode, &errorOffset, nullptr));
    if (!m_code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        m_error = reinterpret_cast<const char*>(message) + std::string(" at offset ") +
                  std::to_string(errorOffset);
        return false;
    }
    // Without JIT (a platform PCRE2 has none for, or memory it may not make executable)
    // pcre2_match simply interprets the pattern.
    pcre2_jit_compile(m_code.get(), PCRE2_JIT_COMPLETE);
    m_matchData.reset(pcre2_match_data_create_from_pattern(m_code.get(), nullptr));
    return true;
}

std::optional<std::string> CLazyRegex::CompileError() {
    Compile();
    return m_error;
}

std::optional<CRegexMatch> CLazyRegex::Search(std::string_view subject) {
    if (!Compile())
        return std::nullopt;
    const auto run = [&](uint32_t options) {
        return pcre2_match(m_code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()),
                           subject.size(), 0, options, m_matchData.get(), nullptr);
    };
    int rc = run(0);
    // JIT code runs on a small fixed stack; the interpreter grows its own on the heap.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = run(PCRE2_NO_JIT);
    if (rc <= 0)
        return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_matchData.get());
    CRegexMatch match;
    const auto pairs = pcre2_get_ovector_count(m_matchData.get());
    match.m_groups.reserve(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        const PCRE2_SIZE start = ovector[2 * i];
        const PCRE2_SIZE end = ovector[2 * i + 1];
        if (i >= static_cast<uint32_t>(rc) || start == PCRE2_UNSET || end < start)
            match.m_groups.emplace_back();
        else
            match.m_groups.push_back(subject.substr(start, end - start));
    }
    return match;
}
