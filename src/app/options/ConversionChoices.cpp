/*
 * Reads and writes the Options window's choices under the "options/" settings keys, and turns them
 * into text: a one-line summary for a tooltip, and the sentences that say which choices other than
 * the defaults a conversion applied. Reading checks each value. Idle minutes out of range keep the
 * default, a format name that is not known becomes Combined, and a period stays off unless both of
 * its dates read as ISO dates. Dates are written as ISO text and the format as its name, which is
 * the form RememberedConversionChoices parses.
 */
#include "app/options/ConversionChoices.h"

#include <QStringList>

#include "app/common/NumberText.h"
#include "app/options/ProgramSettings.h"

namespace {

const QString kIdleRuleKey = QStringLiteral("options/idleRule");
const QString kIdleMinutesKey = QStringLiteral("options/idleMinutes");
const QString kDaylightSavingKey = QStringLiteral("options/daylightSaving");
const QString kLogFormatKey = QStringLiteral("options/logFormat");
const QString kFormatStringKey = QStringLiteral("options/formatString");
const QString kForwardedForKey = QStringLiteral("options/clientAddressFromForwardedFor");
const QString kTrustedProxiesKey = QStringLiteral("options/trustedProxies");
const QString kOneSiteKey = QStringLiteral("options/oneSite");
const QString kSiteKey = QStringLiteral("options/site");
const QString kPeriodKey = QStringLiteral("options/period");
const QString kPeriodFromKey = QStringLiteral("options/periodFrom");
const QString kPeriodToKey = QStringLiteral("options/periodTo");
const QString kUpdateKey = QStringLiteral("options/updateVisitorLog");
const QString kCountryDatabaseKey = QStringLiteral("options/countryDatabase");

// A key never written gives an empty string, since an empty QVariant converts to empty text.
std::string RememberedText(const QString& key) {
    return RememberedValue(key).toString().toStdString();
}

// Any text that is not an ISO date, an unset key included, gives an invalid QDate.
QDate RememberedDate(const QString& key) {
    return QDate::fromString(RememberedValue(key).toString(), Qt::ISODate);
}

// Wraps the text in curly double quotes, as the sentences quote names.
QString Quoted(const std::string& text) {
    return QStringLiteral("\u201C%1\u201D").arg(QString::fromStdString(text));
}

// Both days in ISO form, joined by "to".
QString PeriodText(const ConversionChoices& choices) {
    return QStringLiteral("%1 to %2")
        .arg(choices.periodFrom.toString(Qt::ISODate), choices.periodTo.toString(Qt::ISODate));
}

// "45 minutes idle", "1 minute idle".
QString IdleTimeText(int nMinutes) {
    // The number goes through GroupedNumber, and only exactly 1 takes the singular.
    return QStringLiteral("%1 %2 idle")
        .arg(GroupedNumber(nMinutes))
        .arg(nMinutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

// Daylight saving is mentioned only for a conversion in local time. Without the idle rule the
// sentence is about daylight saving alone, or empty, and AppliedChoicesSentence drops the empty
// one.
QString VisitsAndTimeSentence(const ConversionChoices& choices, bool bLocalTime) {
    const bool bDaylightSaving = bLocalTime && choices.bDaylightSaving;
    if (!choices.bIdleRule)
        return bDaylightSaving ? QStringLiteral("Local times were written with daylight saving.")
                               : QString();
    // For example, 45 minutes with daylight saving in local time gives "Visits were counted with a
    // new visit after 45 minutes idle, and local times with daylight saving."
    const QString visits = QStringLiteral("Visits were counted with a new visit after ") +
                           IdleTimeText(choices.nIdleMinutes);
    return visits + (bDaylightSaving ? QStringLiteral(", and local times with daylight saving.")
                                     : QStringLiteral("."));
}

} // namespace

ConversionChoices RememberedConversionChoices() {
    ConversionChoices choices;
    choices.bIdleRule = RememberedValue(kIdleRuleKey).toBool();
    // bNumber stays false for a value that is not a whole number, and the default minutes are then
    // kept.
    bool bNumber = false;
    const int nMinutes = RememberedValue(kIdleMinutesKey).toInt(&bNumber);
    // A settings file edited by hand must not give a rule the window cannot show.
    if (bNumber && nMinutes >= ConversionChoices::kMinIdleMinutes &&
        nMinutes <= ConversionChoices::kMaxIdleMinutes)
        choices.nIdleMinutes = nMinutes;
    choices.bDaylightSaving = RememberedValue(kDaylightSavingKey).toBool();
    choices.logFormat =
        LogFormatChoiceNamed(RememberedText(kLogFormatKey)).value_or(LogFormatChoice::Combined);
    choices.strFormatString = RememberedText(kFormatStringKey);
    choices.bForwardedFor = RememberedValue(kForwardedForKey).toBool();
    choices.strTrustedProxies = RememberedText(kTrustedProxiesKey);
    choices.bOneSite = RememberedValue(kOneSiteKey).toBool();
    choices.strSite = RememberedText(kSiteKey);
    choices.periodFrom = RememberedDate(kPeriodFromKey);
    choices.periodTo = RememberedDate(kPeriodToKey);
    // A period with either date missing or unreadable is read as no period, so the window never
    // shows a period it cannot fill.
    choices.bPeriod = RememberedValue(kPeriodKey).toBool() && choices.periodFrom.isValid() &&
                      choices.periodTo.isValid();
    choices.bUpdate = RememberedValue(kUpdateKey).toBool();
    choices.strCountryDatabase = RememberedText(kCountryDatabaseKey);
    return choices;
}

void RememberConversionChoices(const ConversionChoices& choices) {
    // The idle minutes and the format string are written even while they are not in use, so the
    // window offers them again.
    Remember(kIdleRuleKey, choices.bIdleRule);
    Remember(kIdleMinutesKey, choices.nIdleMinutes);
    Remember(kDaylightSavingKey, choices.bDaylightSaving);
    // The name is converted with its size, since the data of a string view need not end in a null.
    Remember(kLogFormatKey, QString::fromUtf8(LogFormatName(choices.logFormat).data(),
                                              LogFormatName(choices.logFormat).size()));
    Remember(kFormatStringKey, QString::fromStdString(choices.strFormatString));
    Remember(kForwardedForKey, choices.bForwardedFor);
    Remember(kTrustedProxiesKey, QString::fromStdString(choices.strTrustedProxies));
    Remember(kOneSiteKey, choices.bOneSite);
    Remember(kSiteKey, QString::fromStdString(choices.strSite));
    Remember(kPeriodKey, choices.bPeriod);
    Remember(kPeriodFromKey, choices.periodFrom.toString(Qt::ISODate));
    Remember(kPeriodToKey, choices.periodTo.toString(Qt::ISODate));
    Remember(kUpdateKey, choices.bUpdate);
    Remember(kCountryDatabaseKey, QString::fromStdString(choices.strCountryDatabase));
}

QString ConversionChoicesSummary(const ConversionChoices& choices) {
    // The summary always starts with the visit rule and the kind of local time; the parts after it
    // appear only for choices other than the defaults.
    const QString visits = !choices.bIdleRule
                               ? QStringLiteral("new when the host changes")
                               : QStringLiteral("new after ") + IdleTimeText(choices.nIdleMinutes);
    const QString localTime = choices.bDaylightSaving ? QStringLiteral("with daylight saving")
                                                      : QStringLiteral("standard time all year");
    QString summary = QStringLiteral("Visits: %1; local time: %2").arg(visits, localTime);
    // A format string is shown as typed. Every other format except Combined, Detect included, is
    // shown by its label in lower case.
    if (choices.logFormat == LogFormatChoice::FormatString)
        summary +=
            QStringLiteral("; log format: ") + QString::fromStdString(choices.strFormatString);
    else if (choices.logFormat != LogFormatChoice::Combined)
        summary += QStringLiteral("; log format: ") + LogFormatLabel(choices.logFormat).toLower();
    if (choices.bForwardedFor)
        summary += QStringLiteral("; client address: X-Forwarded-For");
    if (choices.bOneSite)
        summary += QStringLiteral("; site: ") + QString::fromStdString(choices.strSite);
    if (choices.bPeriod)
        summary += QStringLiteral("; period: ") + PeriodText(choices);
    if (choices.bUpdate)
        summary += QStringLiteral("; the visitor log is updated with new lines");
    if (!choices.strCountryDatabase.empty())
        summary += QStringLiteral("; country database: ") +
                   QString::fromStdString(choices.strCountryDatabase);
    return summary;
}

QString AppliedChoicesSentence(const ConversionChoices& choices, bool bLocalTime) {
    // Starts with the visit and time sentence, which may be empty; it is removed at the end.
    QStringList sentences{VisitsAndTimeSentence(choices, bLocalTime)};
    // A detected format is told with what it was detected from, by the conversion.
    if (choices.logFormat == LogFormatChoice::FormatString)
        sentences << QStringLiteral("Lines were read with the format string %1.")
                         .arg(Quoted(choices.strFormatString));
    else if (choices.logFormat != LogFormatChoice::Combined &&
             choices.logFormat != LogFormatChoice::Detect)
        sentences << QStringLiteral("Lines were read in the format \u201C%1\u201D.")
                         .arg(LogFormatLabel(choices.logFormat));
    // The trusted proxies are named only when some were given.
    if (choices.bForwardedFor)
        sentences << QStringLiteral("Client addresses were taken from X-Forwarded-For%1.")
                         .arg(choices.strTrustedProxies.empty()
                                  ? QString()
                                  : QStringLiteral(", past the trusted proxies ") +
                                        QString::fromStdString(choices.strTrustedProxies));
    if (choices.bOneSite)
        sentences << QStringLiteral("Only the lines of the site %1 were kept.")
                         .arg(Quoted(choices.strSite));
    if (choices.bPeriod)
        sentences << QStringLiteral("Only the lines from %1 were kept.").arg(PeriodText(choices));
    // Drops the empty visit sentence, so the join leaves no blank line; with only defaults the
    // result is empty.
    sentences.removeAll(QString());
    return sentences.join(QLatin1Char('\n'));
}
