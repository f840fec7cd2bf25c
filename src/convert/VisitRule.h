#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The idle rule: a host's request starts a new visit when that host's previous request (its last
// line whose date could be read) was more than the limit earlier; other hosts' lines in between
// do not matter. Exactly the limit, or a time earlier than the previous one (clock skew, merged
// logs), goes on with the visit. A line without a readable date, or the first readable date of a
// host, leaves the decision to the rule that a visit ends when the host changes.
class CIdleVisitRule {
public:
    explicit CIdleVisitRule(std::int64_t idleMinutes);

    // Whether the line of visitor number n starts a visit; instant is its date's (LogInstant),
    // nothing when the date cannot be read, and hostChanged the answer of the host-change rule
    // for the line.
    bool StartsVisit(std::size_t n, std::optional<std::int64_t> instant, bool hostChanged);

    // Each visitor's last readable instant, by visitor number; kNoInstant where it has none. An
    // update keeps them in the visitor log and gives them back, so that its rule goes on as if
    // the lines had been read in one run.
    static constexpr std::int64_t kNoInstant = INT64_MIN;
    const std::vector<std::int64_t>& LastInstants() const { return m_lastInstant; }
    void RestoreLastInstants(std::vector<std::int64_t> instants) {
        m_lastInstant = std::move(instants);
    }

private:
    std::int64_t m_limitSeconds;
    std::vector<std::int64_t> m_lastInstant; // by visitor number
};
