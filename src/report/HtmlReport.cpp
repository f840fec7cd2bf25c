/*
 * Builds the report page as one string and hands it to the sink in a single Write. The page holds
 * a head with the Content-Security-Policy, title and style, then the totals, one chart section per
 * series, the visitor table and the inline script. The policy names the style and the script by
 * their SHA-256 hashes, so the texts hashed must be the very ones embedded.
 * ReportContentSecurityPolicy recomputes both hashes on each call. SaveHtmlReport routes the page
 * through WriteFileAtomically.
 */
#include "report/HtmlReport.h"

#include <charconv>

#include "files/AtomicFileWriter.h"
#include "report/HtmlText.h"
#include "report/ReportScript.h"
#include "report/ReportStyle.h"
#include "report/Sha256.h"
#include "report/SvgChart.h"
#include "report/VisitorTableHtml.h"
#include "text/ThousandsSeparators.h"

namespace {

// A policy hash source: the base64 of the text's SHA-256 digest, written as 'sha256-...' with the
// quotes.
std::string HashSource(std::string_view text) {
    const auto digest = Sha256(text);
    return "'sha256-" +
           Base64(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) +
           "'";
}

// A total as the file wrote it, grouped when it is a plain count.
std::string TotalText(std::string_view text) {
    std::int64_t value = 0;
    // from_chars reads no sign other than '-', no spaces and no locale. Leftover characters, an
    // overflow or a negative value keep the text as written, escaped. So "12345" is grouped, while
    // "12.5 MB" stays as it is.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return HtmlText(text);
    return WithThousandsSeparators(value);
}

void AppendHead(std::string& out, const ReportContent& content) {
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"";
    out += ReportContentSecurityPolicy();
    out += "\">\n<meta name=\"referrer\" content=\"no-referrer\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    AppendHtmlText(out, content.title);
    out += "</title>\n<style>";
    out += ReportStyle();
    out += "</style>\n</head>\n";
}

void AppendTotals(std::string& out, const ReportContent& content) {
    out += "<section id=\"totals\"><h2>Totals</h2><dl class=\"totals\">";
    for (const OverviewTotal& total : content.totals) {
        out += std::string("<div id=\"total-") + total.key + "\"><dt>";
        AppendHtmlText(out, total.title);
        out += "</dt><dd>" + TotalText(total.text) + "</dd></div>";
    }
    out += "</dl></section>\n";
}

void AppendCharts(std::string& out, const ReportContent& content) {
    for (const OverviewSeries& series : content.series) {
        out += std::string("<section class=\"chart-section\" id=\"") + series.key + "\"><h2>";
        AppendHtmlText(out, series.title);
        out += "</h2>";
        AppendSvgChart(out, series);
        out += "</section>\n";
    }
}

std::string RowsNote(const ReportContent& content) {
    // "1 visitor", "2 visitors", with the number grouped.
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return WithThousandsSeparators(static_cast<std::int64_t>(n)) + ' ' + (n == 1 ? one : many);
    };
    // visitorCount is taken before the rows are cut. So 40 rows of 40 visitors read "All 40
    // visitors, the most visits first.", and 50 rows of 300 read "The 50 visitors with the most
    // visits, of 300."
    if (content.rows.size() == content.visitorCount)
        return "All " + count(content.visitorCount, "visitor", "visitors") +
               ", the most visits first.";
    return "The " + count(content.rows.size(), "visitor", "visitors") +
           " with the most visits, of " +
           WithThousandsSeparators(static_cast<std::int64_t>(content.visitorCount)) + '.';
}

void AppendVisitors(std::string& out, const ReportContent& content) {
    out +=
        "<section id=\"visitors\"><h2>Visitors</h2><p class=\"note\">" + RowsNote(content) + "</p>";
    AppendVisitorTable(out, content.rows);
    out += "</section>\n";
}

} // namespace

// data: images are the only thing allowed beyond the hashed style and script; base URLs and form
// targets are denied too.
std::string ReportContentSecurityPolicy() {
    return "default-src 'none'; style-src " + HashSource(ReportStyle()) + "; script-src " +
           HashSource(ReportScript()) + "; img-src data:; base-uri 'none'; form-action 'none'";
}

void WriteHtmlReport(IByteSink& out, const ReportContent& content) {
    std::string page;
    AppendHead(page, content);
    page += "<body>\n<header><h1>";
    // The title is escaped again here because it appears both in the title element and in the
    // heading.
    AppendHtmlText(page, content.title);
    page += "</h1><p class=\"note\">Visitor log report made by Tallyvane</p></header>\n<main>\n";
    AppendTotals(page, content);
    AppendCharts(page, content);
    AppendVisitors(page, content);
    page += "</main>\n<script>";
    page += ReportScript();
    page += "</script>\n</body>\n</html>\n";
    out.Write(page);
}

std::optional<std::string> SaveHtmlReport(const std::string& path, const ReportContent& content) {
    // WriteFileAtomically returns a reason on failure and nothing on success; the lambda fills
    // whatever sink it is given.
    if (const auto failure =
            WriteFileAtomically(path, [&](IByteSink& sink) { WriteHtmlReport(sink, content); }))
        return "cannot write report '" + path + "': " + *failure;
    return std::nullopt;
}
