/*
 * Writes the visitor table as HTML in one pass over the rows. The headings carry the sort keys and
 * first directions that the page's script reads, and each count or date cell carries its sort
 * value in data-v. Counts are parsed once here. A cell whose text is not a plain number is written
 * as escaped text with a -Infinity sort value rather than dropped.
 */
#include "report/VisitorTableHtml.h"

#include <array>
#include <charconv>
#include <optional>

#include "analyze/VisitDate.h"
#include "analyze/VisitorSort.h"
#include "report/ByteSize.h"
#include "report/HtmlText.h"
#include "text/ThousandsSeparators.h"

namespace {

// Same order as kColumns, index by index; the keys use lower-case letters only, as the script's
// fragment pattern accepts no other.
constexpr std::array<const char*, kVisitorColumnCount> kSortKeys = {"host", "visits", "pages",
                                                                    "bytes", "first"};
constexpr std::array<VisitorColumn, kVisitorColumnCount> kColumns = {
    VisitorColumn::Host, VisitorColumn::Visits, VisitorColumn::Pages, VisitorColumn::Bytes,
    VisitorColumn::FirstVisit};

// A count's text that is digits only, as a number; what a hand-edited file put there otherwise
// is shown as it is and sorts before every number.
std::optional<std::uint64_t> ReadCount(std::string_view text) {
    std::uint64_t value = 0;
    // from_chars takes no sign, blank or prefix, and a value past 64 bits fails as out of range,
    // so "+5" and " 5" come back empty; "12a" parses to 12 but fails the end check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void AppendSortValue(std::string& out, std::optional<std::int64_t> value) {
    out += " data-v=\"";
    // The script's Number() reads this text as -Infinity, the same key it gives a cell with no
    // data-v.
    out += value ? std::to_string(*value) : "-Infinity";
    out += '"';
}

void AppendCountCell(std::string& out, std::string_view text, bool isBytes) {
    const std::optional<std::uint64_t> count = ReadCount(text);
    out += "<td class=\"num\"";
    AppendSortValue(out, count ? std::optional<std::int64_t>(static_cast<std::int64_t>(*count))
                               : std::nullopt);
    out += '>';
    if (!count) {
        AppendHtmlText(out, text);
    } else {
        out += WithThousandsSeparators(static_cast<std::int64_t>(*count));
        if (isBytes && *count >= 1024)
            out += " <span class=\"short\">(" + ShortByteSize(*count) + ")</span>";
    }
    out += "</td>";
}

void AppendHeadings(std::string& out) {
    out += "<thead><tr>";
    for (std::size_t c = 0; c < kVisitorColumnCount; ++c) {
        // Column 0 is the host, left-aligned like the first-visit date; the others are counts and
        // align right.
        const bool isCount = c != 0 && kColumns[c] != VisitorColumn::FirstVisit;
        out += "<th scope=\"col\"";
        out += isCount ? " class=\"num\"" : "";
        out += std::string(" data-key=\"") + kSortKeys[c] + "\" data-type=\"" +
               (c == 0 ? "text" : "number") + "\" data-first=\"" +
               (DefaultSortDirection(kColumns[c]) == SortDirection::Descending ? "desc" : "asc") +
               '"';
        // The rows come sorted by visits, most first.
        if (kColumns[c] == VisitorColumn::Visits)
            out += " aria-sort=\"descending\"";
        out += '>';
        AppendHtmlText(out, kVisitorColumnHeadings[c]);
        out += "</th>";
    }
    out += "</tr></thead>";
}

} // namespace

void AppendVisitorTable(std::string& out, std::span<const VisitorRow> rows) {
    out += "<div class=\"table-box\"><table id=\"visitors-table\">";
    AppendHeadings(out);
    out += "<tbody>";
    // One reader serves every row; a first visit for which it yields no instant sorts as
    // -Infinity.
    CVisitInstantReader instants;
    for (const VisitorRow& row : rows) {
        out += "<tr><td class=\"host\">";
        AppendHtmlText(out, row.host);
        out += "</td>";
        AppendCountCell(out, row.visits, false);
        AppendCountCell(out, row.pages, false);
        AppendCountCell(out, row.bytes, true);
        out += "<td";
        AppendSortValue(out, instants.Read(row.firstVisit));
        out += '>';
        AppendHtmlText(out, row.firstVisit);
        out += "</td></tr>\n";
    }
    out += "</tbody></table></div>";
}
