#include "agents/PatternSet.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <re2/re2.h>
#include <re2/set.h>

#include "agents/LoosePattern.h"

namespace {

RE2::Options SetOptions() {
    RE2::Options options;
    // Bytes, as PCRE2 reads agents without UTF: Latin-1 makes each byte one character.
    options.set_encoding(RE2::Options::EncodingLatin1);
    // Patterns RE2 does not accept (look-arounds, back-references) are expected, not faults.
    options.set_log_errors(false);
    // The set's DFA over several hundred patterns needs more than the default budget; when
    // it runs out anyway, matching falls back to trying the patterns in turn.
    options.set_max_mem(int64_t{256} << 20);
    return options;
}

// Where RE2 and PCRE2 could disagree on whether a pattern matches, RE2 might miss a match:
// PCRE2's $ also matches before a final newline, and its \s takes the vertical tab, RE2's not.
bool SetCanJudge(std::string_view subject) {
    return subject.find_first_of("\n\v") == std::string_view::npos;
}

// Patterns per RE2 set. One set over a whole list builds a DFA whose states multiply with
// its patterns: agents unlike those seen before spend their time making new states, and the
// set then loses to PCRE2 alone. Sets of this size stay small enough to keep their states.
constexpr std::size_t kPatternsPerSet = 64;

} // namespace

// RE2's sets, each over the next kPatternsPerSet patterns that RE2 accepts.
struct CPatternSet::Engine {
    struct Chunk {
        RE2::Set set{SetOptions(), RE2::UNANCHORED};
        std::vector<int> listIndex; // of each pattern of the set, by its index in the set
    };
    std::vector<Chunk> chunks;
};

CPatternSet::CPatternSet() : m_engine(std::make_unique<Engine>()) {}
CPatternSet::~CPatternSet() = default;
CPatternSet::CPatternSet(CPatternSet&&) noexcept = default;
CPatternSet& CPatternSet::operator=(CPatternSet&&) noexcept = default;

void CPatternSet::Add(std::string_view pattern, bool caseless) {
    const int index = m_added++;
    std::string text = caseless ? "(?i)" : "";
    text.append(LoosePattern(pattern));
    std::vector<Engine::Chunk>& chunks = m_engine->chunks;
    if (chunks.empty() || chunks.back().listIndex.size() == kPatternsPerSet)
        chunks.emplace_back();
    if (chunks.back().set.Add(text, nullptr) < 0)
        m_rejected.push_back(index);
    else
        chunks.back().listIndex.push_back(index);
}

void CPatternSet::Compile() {
    m_compiled = std::all_of(m_engine->chunks.begin(), m_engine->chunks.end(),
                             [](Engine::Chunk& chunk) { return chunk.set.Compile(); });
}

std::optional<std::vector<int>> CPatternSet::Candidates(std::string_view subject) const {
    if (!m_compiled || !SetCanJudge(subject))
        return std::nullopt;
    std::vector<int> found;
    std::vector<int> inChunk;
    for (const Engine::Chunk& chunk : m_engine->chunks) {
        inChunk.clear(); // RE2 promises to fill it, not to empty it first
        RE2::Set::ErrorInfo error{};
        if (!chunk.set.Match(subject, &inChunk, &error) && error.kind != RE2::Set::kNoError)
            return std::nullopt;
        for (const int index : inChunk)
            found.push_back(chunk.listIndex[static_cast<std::size_t>(index)]);
    }
    std::sort(found.begin(), found.end());
    std::vector<int> candidates;
    candidates.reserve(found.size() + m_rejected.size());
    std::merge(found.begin(), found.end(), m_rejected.begin(), m_rejected.end(),
               std::back_inserter(candidates));
    return candidates;
}
