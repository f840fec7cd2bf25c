#pragma once

#include <QDate>
#include <QString>

#include <string>

#include "app/options/LogFormatChoice.h"

// The choices of the Options window: the visit rule, the kind of local time, the log format,
// which lines count and the country database. They are kept across runs and handed to every
// conversion as it starts.
struct ConversionChoices {
    static constexpr int kMinIdleMinutes = 1;
    static constexpr int kMaxIdleMinutes = 7 * 24 * 60; // a week
    static constexpr int kDefaultIdleMinutes = 30;

    bool bIdleRule = false;
    // Kept while the host-change rule is chosen too, so that the window offers it again.
    int nIdleMinutes = kDefaultIdleMinutes;
    bool bDaylightSaving = false;

    LogFormatChoice logFormat = LogFormatChoice::Combined;
    // As --log-format takes it: "apache:%h %l %u %t ..." or "nginx:$remote_addr ...". Kept while
    // another format is chosen, as the idle minutes are.
    std::string strFormatString;
    // The client address from X-Forwarded-For instead of the connection, read past the trusted
    // proxies: IP addresses and CIDR ranges separated by commas or blanks.
    bool bForwardedFor = false;
    std::string strTrustedProxies;
    // One site's lines only.
    bool bOneSite = false;
    std::string strSite;
    // Only the lines from the first day to the last, both whole, in this computer's local time.
    // Invalid dates where none was ever chosen.
    bool bPeriod = false;
    QDate periodFrom, periodTo;
    // Convert goes on from the visitor log named as the output, reading only the lines it has
    // not read, and keeps where it stopped in it.
    bool bUpdate = false;
    // The file the windows that show visitors' classes find countries in; empty for the usual
    // places. No conversion reads it.
    std::string strCountryDatabase;

    bool operator==(const ConversionChoices&) const = default;
};

// The choices remembered from an earlier run; the defaults where none (or nonsense) is kept.
ConversionChoices RememberedConversionChoices();
void RememberConversionChoices(const ConversionChoices& choices);

// One line for a tooltip: "Visits: new when the host changes; local time: standard time all
// year", followed by the log format, the line selection and the country database where they
// are not the defaults.
QString ConversionChoicesSummary(const ConversionChoices& choices);

// The sentences that tell which choices other than the defaults a conversion applied, so that
// totals that differ from an earlier conversion of the same log are explained: "Visits were
// counted with a new visit after 45 minutes idle, and local times with daylight saving."
// Daylight saving applies only to a conversion in local time (bLocalTime). Empty when only the
// defaults applied.
QString AppliedChoicesSentence(const ConversionChoices& choices, bool bLocalTime);
