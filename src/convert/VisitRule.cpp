#include "convert/VisitRule.h"

#include <utility>

CIdleVisitRule::CIdleVisitRule(std::int64_t idleMinutes)
    : m_limitSeconds(idleMinutes > INT64_MAX / 60 ? INT64_MAX : idleMinutes * 60) {}

bool CIdleVisitRule::StartsVisit(std::size_t n, std::optional<std::int64_t> instant,
                                 bool hostChanged) {
    if (n >= m_lastInstant.size())
        m_lastInstant.resize(n + 1, kNoInstant);
    if (!instant)
        return hostChanged;
    const std::int64_t previous = std::exchange(m_lastInstant[n], *instant);
    if (previous == kNoInstant)
        return hostChanged;
    // Instants of int years stay far from the 64-bit limits, so the difference cannot overflow.
    return *instant - previous > m_limitSeconds;
}
