#include "app/options/ConversionChoices.h"

#include "app/common/NumberText.h"
#include "app/options/ProgramSettings.h"

namespace {

const QString kIdleRuleKey = QStringLiteral("options/idleRule");
const QString kIdleMinutesKey = QStringLiteral("options/idleMinutes");
const QString kDaylightSavingKey = QStringLiteral("options/daylightSaving");

} // namespace

ConversionChoices RememberedConversionChoices() {
    ConversionChoices choices;
    choices.bIdleRule = RememberedValue(kIdleRuleKey).toBool();
    bool bNumber = false;
    const int nMinutes = RememberedValue(kIdleMinutesKey).toInt(&bNumber);
    // A settings file edited by hand must not give a rule the window cannot show.
    if (bNumber && nMinutes >= ConversionChoices::kMinIdleMinutes &&
        nMinutes <= ConversionChoices::kMaxIdleMinutes)
        choices.nIdleMinutes = nMinutes;
    choices.bDaylightSaving = RememberedValue(kDaylightSavingKey).toBool();
    return choices;
}

void RememberConversionChoices(const ConversionChoices& choices) {
    Remember(kIdleRuleKey, choices.bIdleRule);
    Remember(kIdleMinutesKey, choices.nIdleMinutes);
    Remember(kDaylightSavingKey, choices.bDaylightSaving);
}

ConvertOptions ToConvertOptions(const ConversionChoices& choices) {
    ConvertOptions options;
    if (choices.bIdleRule)
        options.idleMinutes = choices.nIdleMinutes;
    options.localTimeWithDaylightSaving = choices.bDaylightSaving;
    return options;
}

namespace {

// "45 minutes idle", "1 minute idle".
QString IdleTimeText(int nMinutes) {
    return QStringLiteral("%1 %2 idle")
        .arg(GroupedNumber(nMinutes))
        .arg(nMinutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

} // namespace

QString ConversionChoicesSummary(const ConversionChoices& choices) {
    const QString visits = !choices.bIdleRule
                               ? QStringLiteral("new when the host changes")
                               : QStringLiteral("new after ") + IdleTimeText(choices.nIdleMinutes);
    const QString localTime = choices.bDaylightSaving ? QStringLiteral("with daylight saving")
                                                      : QStringLiteral("standard time all year");
    return QStringLiteral("Visits: %1; local time: %2").arg(visits, localTime);
}

QString AppliedChoicesSentence(const ConversionChoices& choices, bool bLocalTime) {
    const bool bDaylightSaving = bLocalTime && choices.bDaylightSaving;
    if (!choices.bIdleRule)
        return bDaylightSaving ? QStringLiteral("Local times were written with daylight saving.")
                               : QString();
    const QString visits = QStringLiteral("Visits were counted with a new visit after ") +
                           IdleTimeText(choices.nIdleMinutes);
    return visits + (bDaylightSaving ? QStringLiteral(", and local times with daylight saving.")
                                     : QStringLiteral("."));
}
