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

QString ConversionChoicesSummary(const ConversionChoices& choices) {
    const QString visits = !choices.bIdleRule
                               ? QStringLiteral("new when the host changes")
                               : QStringLiteral("new after %1 %2 idle")
                                     .arg(GroupedNumber(choices.nIdleMinutes))
                                     .arg(choices.nIdleMinutes == 1 ? QStringLiteral("minute")
                                                                    : QStringLiteral("minutes"));
    const QString localTime = choices.bDaylightSaving ? QStringLiteral("with daylight saving")
                                                      : QStringLiteral("standard time all year");
    return QStringLiteral("Visits: %1; local time: %2").arg(visits, localTime);
}
