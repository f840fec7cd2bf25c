#pragma once

#include <QString>

#include "convert/LogConverter.h"

// The choices of the Options window: the visit rule and the kind of local time. They are kept
// across runs and handed to every conversion as it starts.
struct ConversionChoices {
    static constexpr int kMinIdleMinutes = 1;
    static constexpr int kMaxIdleMinutes = 7 * 24 * 60; // a week
    static constexpr int kDefaultIdleMinutes = 30;

    bool bIdleRule = false;
    // Kept while the host-change rule is chosen too, so that the window offers it again.
    int nIdleMinutes = kDefaultIdleMinutes;
    bool bDaylightSaving = false;

    bool operator==(const ConversionChoices&) const = default;
};

// The choices remembered from an earlier run; the defaults where none (or nonsense) is kept.
ConversionChoices RememberedConversionChoices();
void RememberConversionChoices(const ConversionChoices& choices);

ConvertOptions ToConvertOptions(const ConversionChoices& choices);

// One line for a tooltip: "Visits: new when the host changes; local time: standard time all
// year".
QString ConversionChoicesSummary(const ConversionChoices& choices);

// The sentence that tells which choices other than the defaults a conversion applied, so that
// totals that differ from an earlier conversion of the same log are explained: "Visits were
// counted with a new visit after 45 minutes idle, and local times with daylight saving."
// Daylight saving applies only to a conversion in local time (bLocalTime). Empty when only the
// defaults applied.
QString AppliedChoicesSentence(const ConversionChoices& choices, bool bLocalTime);
