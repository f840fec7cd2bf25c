/*
 * Declares the line-selection options on a command, then turns their parsed values into
 * ConvertOptions, returning the first usage error as text rather than throwing. AddTo must run
 * before parsing, because the other methods read the CLI::Option pointers it keeps. Read runs
 * ReadHostFrom, ReadPeriod and the --site check in that order and stops at the first error.
 * LineSelectionNotes works separately, after a conversion, turning a CLineSelection's counts into
 * notes for standard error.
 */
#include "cli/LineSelectionArguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "cli/SkippedLinesNote.h"
#include "filters/IsoInstant.h"

namespace {

// Compared with the key HeaderKey makes of the --host-from field; only this header sets
// headerIsForwardedFor and so allows --trusted-proxy.
constexpr std::string_view kForwardedFor = "x-forwarded-for";
// The sites the summary names; the rest are only counted.
constexpr std::size_t kSitesNamed = 10;

// The singular is used for exactly one: 1 gives "1 line", 1234 gives "1,234 lines".
std::string LinesText(std::int64_t lines) {
    return WithThousandsSeparators(lines) + (lines == 1 ? " line" : " lines");
}

// Agrees the verb with the count LinesText was given, so a note reads "1 line ... was left out".
std::string LeftOut(std::int64_t lines) {
    return lines == 1 ? " was left out" : " were left out";
}

// Each --trusted-proxy value is a list of ranges.
std::optional<std::string> ReadTrustedProxies(const std::vector<std::string>& values,
                                              std::vector<AddressRange>& ranges) {
    // Stops at the first value that does not read and quotes the part AppendAddressRanges reports;
    // ranges read from earlier values are already appended to ranges.
    for (const std::string& value : values)
        if (const std::optional<std::string> wrong = AppendAddressRanges(value, ranges))
            return "--trusted-proxy takes IP addresses and CIDR ranges (10.0.0.0/8, "
                   "2001:db8::/32), not '" +
                   *wrong + "'";
    return std::nullopt;
}

} // namespace

// The Option pointers kept here are asked for count() after parsing; HostFromGiven, Read and
// ReadPeriod use them without a null check, so AddTo must come first.
void CLineSelectionArguments::AddTo(CLI::App& command) {
    m_hostFromOption = command.add_option(
        "--host-from", m_hostFrom,
        "Take each line's host from the request header FIELD that the log format logs "
        "(%{FIELD}i, $http_field) instead of the client address; X-Forwarded-For gives the "
        "address its last untrusted proxy saw");
    m_hostFromOption->type_name("FIELD");
    // No pointer is kept for --trusted-proxy: whether m_trustedProxies is empty tells if it was
    // given. Each occurrence takes one value, so several values come from repeating the option or
    // from a comma list within one value.
    command
        .add_option("--trusted-proxy", m_trustedProxies,
                    "With --host-from X-Forwarded-For, pass over the addresses in CIDR, a "
                    "comma-separated list of ranges (10.0.0.0/8,2001:db8::/32); repeatable")
        ->type_name("CIDR")
        ->allow_extra_args(false);
    m_sinceOption = command.add_option(
        "--since", m_since,
        "Keep the lines from DATE on: 2024-03-01, 2024-03-01T10:00[:00], with a zone (Z, "
        "+02:00) or in this computer's local time");
    m_sinceOption->type_name("DATE");
    m_untilOption = command.add_option("--until", m_until,
                                       "Keep the lines before DATE, written as for --since");
    m_untilOption->type_name("DATE");
    m_siteOption = command.add_option(
        "--site", m_site,
        "Keep the lines of the site NAME only, of a log format with a server name (%v, $host)");
    m_siteOption->type_name("NAME");
}

// Counts occurrences, so the option counts as given even when its value is empty.
bool CLineSelectionArguments::HostFromGiven() const {
    return m_hostFromOption->count() > 0;
}

// ReadHostFrom goes first because it may change options.logFormat through KeepHeader; the --site
// check then asks the same format whether it names sites.
std::optional<std::string> CLineSelectionArguments::Read(ConvertOptions& options) const {
    LineSelectionOptions& selection = options.selection;
    if (auto error = ReadHostFrom(options))
        return error;
    if (auto error = ReadPeriod(selection))
        return error;
    if (m_siteOption->count() > 0) {
        if (!options.logFormat.NamesSites())
            return "--site needs a --log-format with a server name (%v, %V, $host or "
                   "$server_name), such as vhost_combined, or w3c";
        selection.site = m_site;
    }
    return std::nullopt;
}

std::optional<std::string> CLineSelectionArguments::ReadHostFrom(ConvertOptions& options) const {
    LineSelectionOptions& selection = options.selection;
    // Without --host-from, --trusted-proxy has nothing to apply to, so giving it alone is an
    // error.
    if (!HostFromGiven()) {
        if (!m_trustedProxies.empty())
            return std::string("--trusted-proxy needs --host-from X-Forwarded-For");
        return std::nullopt;
    }
    const std::string key = HeaderKey(m_hostFrom);
    // Each '-' becomes '_' as nginx variable names have them: a key x-forwarded-for gives
    // $http_x_forwarded_for for the message's example.
    std::string nginxName = "$http_" + key;
    std::replace(nginxName.begin(), nginxName.end(), '-', '_');
    const std::string example = "%{" + m_hostFrom + "}i or " + nginxName;
    // The combined format gets its own message, since no header name could make it log one.
    if (options.logFormat.IsCombined())
        return "--host-from: the combined format logs no request header; give an apache: or "
               "nginx: --log-format that logs '" +
               m_hostFrom + "' (" + example + ")";
    // A format that lacks the header fails here; one that has it is told to keep it.
    if (!options.logFormat.KeepHeader(key))
        return "--host-from: the log format has no field '" + m_hostFrom + "' (" + example + ")";
    selection.hostFromHeader = true;
    selection.headerIsForwardedFor = key == kForwardedFor;
    // Checked only once the header is known, so --trusted-proxy with any other header is refused.
    if (!m_trustedProxies.empty() && !selection.headerIsForwardedFor)
        return std::string("--trusted-proxy needs --host-from X-Forwarded-For");
    return ReadTrustedProxies(m_trustedProxies, selection.trustedProxies);
}

std::optional<std::string>
CLineSelectionArguments::ReadPeriod(LineSelectionOptions& selection) const {
    // Both bounds go through the same steps through a tuple of pointers; the option's own name
    // goes into the error, so each message names the option that failed.
    for (const auto& [option, text, bound] :
         {std::tuple{m_sinceOption, &m_since, &selection.since},
          std::tuple{m_untilOption, &m_until, &selection.until}}) {
        if (option->count() == 0)
            continue;
        *bound = ReadIsoInstant(*text);
        // An unreadable date leaves the bound empty, which is taken as the error.
        if (!*bound)
            return option->get_name() +
                   " takes a date like 2024-03-01 or 2024-03-01T10:00:00+02:00, not '" + *text +
                   "'";
    }
    // Equal bounds are refused too: lines are kept from since on and before until, so --since
    // 2024-03-01 --until 2024-03-01 would keep none.
    if (selection.since && selection.until && *selection.since >= *selection.until)
        return "--since " + m_since + " is not before --until " + m_until;
    return std::nullopt;
}

std::vector<std::string> LineSelectionNotes(const CLineSelection& selection,
                                            const LineSelectionOptions& options) {
    std::vector<std::string> notes;
    if (selection.OtherSites() > 0)
        notes.push_back(LinesText(selection.OtherSites()) + " of sites other than '" +
                        *options.site + "'" + LeftOut(selection.OtherSites()));
    // This note is made whenever a bound was given, even when no line fell outside: "0 lines
    // outside the period were left out".
    if (options.since || options.until)
        notes.push_back(LinesText(selection.OutsidePeriod()) + " outside the period" +
                        LeftOut(selection.OutsidePeriod()));
    const CSiteTally& sites = selection.Sites();
    if (!sites.Empty()) {
        std::string list;
        // Only the largest kSitesNamed sites are named, comma-separated, each with its line count.
        for (const CSiteTally::Site& site : sites.Largest(kSitesNamed))
            list += (list.empty() ? "" : ", ") + site.name + " (" + LinesText(site.lines) + ")";
        // With 13 sites the list names ten and ends " and 3 more".
        if (sites.Count() > kSitesNamed)
            list +=
                " and " +
                WithThousandsSeparators(static_cast<std::int64_t>(sites.Count() - kSitesNamed)) +
                " more";
        notes.push_back("sites: " + list + "; --site NAME converts one of them");
    }
    return notes;
}
