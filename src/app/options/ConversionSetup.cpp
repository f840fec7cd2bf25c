/*
 * Turns the Options window's choices into ConvertOptions, checking them in a fixed order: format,
 * client address, site, then period. It stops at the first that cannot be followed with a
 * ChoiceProblem naming the field to correct. The format is compiled here, and told to keep
 * X-Forwarded-For when the client address is taken from it. For "Detect automatically" the first
 * of kDetectableFormats is compiled until UseDetectedFormat compiles the one found and repeats the
 * site check, this time by throwing.
 */
#include "app/options/ConversionSetup.h"

#include "convert/ConvertError.h"
#include "filters/IsoInstant.h"
#include "logformat/LogFormat.h"

namespace {

using Field = ChoiceProblem::Field;

// The header that KeepHeader is asked about when the client address is to come from
// X-Forwarded-For.
constexpr std::string_view kForwardedFor = "x-forwarded-for";

QString Quoted(const QString& text) {
    return QStringLiteral("\u201C%1\u201D").arg(text);
}

// Names the three formats that log a site, each in curly quotes, and the directives a format
// string can use to log one.
QString SiteFormatsText() {
    return QStringLiteral("choose %1, %2, %3 or a format string with %v, %V, $host or "
                          "$server_name")
        .arg(Quoted(LogFormatLabel(LogFormatChoice::VirtualHostCombined)),
             Quoted(LogFormatLabel(LogFormatChoice::VirtualHostCommon)),
             Quoted(LogFormatLabel(LogFormatChoice::W3c)));
}

// The format chosen, as the first words of a sentence about it.
QString FormatSubject(const ConversionChoices& choices) {
    return choices.logFormat == LogFormatChoice::FormatString
               ? QStringLiteral("The format string")
               : Quoted(LogFormatLabel(choices.logFormat));
}

// A named format is compiled by its name. A format string must name its server before it is
// compiled, and any compile error, for named formats too, is reported against the format string
// field.
std::variant<CLogFormat, ChoiceProblem> ChosenFormat(const ConversionChoices& choices) {
    std::string value(LogFormatName(choices.logFormat));
    if (choices.logFormat == LogFormatChoice::Detect)
        value = kDetectableFormats[0];
    if (choices.logFormat == LogFormatChoice::FormatString) {
        value = choices.strFormatString;
        if (!value.starts_with("apache:") && !value.starts_with("nginx:"))
            return ChoiceProblem{Field::FormatString,
                                 QStringLiteral("Begin the format string with apache: or nginx: "
                                                "to say which server wrote it.")};
    }
    // bForwardedFor is passed so that the compiled format keeps the X-Forwarded-For header.
    auto format = CompileLogFormat(value, choices.bForwardedFor);
    if (const std::string* error = std::get_if<std::string>(&format))
        return ChoiceProblem{Field::FormatString,
                             QStringLiteral("The format string cannot be read: %1.")
                                 .arg(QString::fromStdString(*error))};
    return std::move(std::get<CLogFormat>(format));
}

std::optional<ChoiceProblem> ChooseClientAddress(const ConversionChoices& choices,
                                                 ConvertOptions& options) {
    if (!choices.bForwardedFor)
        return std::nullopt;
    // The wording changes for Detect, because the check was made on the format compiled for
    // detection rather than on one the user named.
    if (!options.logFormat.KeepHeader(kForwardedFor))
        return ChoiceProblem{
            Field::ClientAddress,
            FormatSubject(choices) +
                (choices.logFormat == LogFormatChoice::Detect
                     ? QStringLiteral(" finds only formats that log")
                     : QStringLiteral(" logs")) +
                QStringLiteral(" no X-Forwarded-For header; to take the client address from it, "
                               "give a format string that logs it (%{X-Forwarded-For}i or "
                               "$http_x_forwarded_for).")};
    // From here on the host comes from the header. AppendAddressRanges returns the first entry
    // that is not an address or range, and that entry is quoted back.
    LineSelectionOptions& selection = options.selection;
    selection.hostFromHeader = true;
    selection.headerIsForwardedFor = true;
    if (const std::optional<std::string> wrong =
            AppendAddressRanges(choices.strTrustedProxies, selection.trustedProxies))
        return ChoiceProblem{Field::TrustedProxies,
                             QStringLiteral("Trusted proxies are IP addresses and CIDR ranges "
                                            "(10.0.0.0/8, 2001:db8::/32), not %1.")
                                 .arg(Quoted(QString::fromStdString(*wrong)))};
    return std::nullopt;
}

// Midnight at the start of the day, in this computer's local time.
std::optional<std::int64_t> DayStart(const QDate& day) {
    return ReadIsoInstant(day.toString(Qt::ISODate).toStdString());
}

std::optional<ChoiceProblem> ChoosePeriod(const ConversionChoices& choices,
                                          LineSelectionOptions& selection) {
    if (!choices.bPeriod)
        return std::nullopt;
    if (!choices.periodFrom.isValid() || !choices.periodTo.isValid() ||
        choices.periodFrom > choices.periodTo)
        return ChoiceProblem{Field::Period,
                             QStringLiteral("The period's first day, %1, is after its last, %2.")
                                 .arg(choices.periodFrom.toString(Qt::ISODate),
                                      choices.periodTo.toString(Qt::ISODate))};
    // For example, a period of a single day runs from midnight at its start to midnight at the
    // start of the next day.
    selection.since = DayStart(choices.periodFrom);
    // The last day is whole: the period ends where the next day begins.
    selection.until = DayStart(choices.periodTo.addDays(1));
    return std::nullopt;
}

} // namespace

// idleMinutes is set only with the idle rule; otherwise it stays as ConvertOptions has it.
std::variant<ConvertOptions, ChoiceProblem> ToConvertOptions(const ConversionChoices& choices) {
    ConvertOptions options;
    if (choices.bIdleRule)
        options.idleMinutes = choices.nIdleMinutes;
    options.localTimeWithDaylightSaving = choices.bDaylightSaving;
    auto format = ChosenFormat(choices);
    if (const ChoiceProblem* problem = std::get_if<ChoiceProblem>(&format))
        return *problem;
    options.logFormat = std::move(std::get<CLogFormat>(format));
    if (auto problem = ChooseClientAddress(choices, options))
        return *problem;
    // An empty site name is refused before the format is asked whether it names sites.
    if (choices.bOneSite) {
        if (choices.strSite.empty())
            return ChoiceProblem{Field::Site, QStringLiteral("Name the site whose lines to keep.")};
        // Detection may yet find a format that names sites.
        if (choices.logFormat != LogFormatChoice::Detect && !options.logFormat.NamesSites())
            return ChoiceProblem{Field::Site,
                                 QStringLiteral("%1 names no site; to keep one site's lines, %2.")
                                     .arg(FormatSubject(choices), SiteFormatsText())};
        options.selection.site = choices.strSite;
    }
    // The period is checked last, so the problem reported is always the earliest in the order
    // format, client address, site, period.
    if (auto problem = ChoosePeriod(choices, options.selection))
        return *problem;
    return options;
}

void UseDetectedFormat(ConvertOptions& options, const DetectedFormat& detected,
                       const ConversionChoices& choices) {
    // std::get assumes that the detected name always compiles; the result replaces the format
    // compiled for detection.
    options.logFormat = std::get<CLogFormat>(CompileLogFormat(detected.name));
    // This repeats the site check that ToConvertOptions skipped for Detect. Here it is thrown as
    // the conversion's error, because the conversion has already started.
    if (choices.bOneSite && !options.logFormat.NamesSites())
        throw CConvertError(
            QStringLiteral("The log format found, %1, names no site, so the lines of %2 alone "
                           "cannot be kept; choose \u201CAll sites\u201D in Options.")
                .arg(QString::fromStdString(detected.name),
                     Quoted(QString::fromStdString(choices.strSite)))
                .toStdString());
}
