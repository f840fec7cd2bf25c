#include "report/SvgChart.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "report/ByteSize.h"
#include "report/HtmlText.h"
#include "text/ThousandsSeparators.h"

namespace {

// The charts' own units: the page scales them to its width, and its style sets the font size
// in these units, larger on a phone, where the chart is drawn smaller.
constexpr double kWidth = 960;
// Ticks on the value axis, the last at the top of the scale.
constexpr int kValueTicks = 4;
// Bar labels (hosts, agents' families) longer than this are cut, with their whole text in the bar's
// title.
constexpr std::size_t kLongestBarLabel = 48;

std::string Grouped(std::uint64_t value) {
    return WithThousandsSeparators(static_cast<std::int64_t>(value));
}

// A tick's value in at most five characters: exact on an axis that ends below 10,000, else in
// k, M or G on every tick alike, as the exact values are in the bars' titles.
std::string TickText(std::uint64_t value, std::uint64_t axisTop) {
    if (axisTop < 10000 || value == 0)
        return Grouped(value);
    static constexpr std::pair<std::uint64_t, const char*> kUnits[] = {
        {1000000000, "G"}, {1000000, "M"}, {1000, "k"}};
    for (const auto& [size, unit] : kUnits) {
        if (axisTop < size)
            continue;
        const double scaled = static_cast<double>(value) / static_cast<double>(size);
        char text[16];
        std::snprintf(text, sizeof text, value % size ? "%.1f%s" : "%.0f%s", scaled, unit);
        return text;
    }
    return Grouped(value);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The top of a value axis: the smallest 1, 2 or 5 times a power of ten, times kValueTicks, that
// reaches largest, so that every tick is a round number.
std::uint64_t ScaleTop(std::uint64_t largest) {
    const std::uint64_t perTick = (largest + kValueTicks - 1) / kValueTicks;
    std::uint64_t step = 1;
    while (true) {
        for (const std::uint64_t factor : {1, 2, 5})
            if (step * factor >= perTick)
                return step * factor * kValueTicks;
        step *= 10;
    }
}

std::uint64_t Largest(const OverviewSeries& series) {
    std::uint64_t largest = 0;
    for (const SeriesPoint& point : series.points)
        largest = std::max(largest, point.value);
    return largest;
}

// attributes: what the text element takes besides its place and anchor.
void AppendText(std::string& out, double x, double y, const char* anchor, std::string_view text,
                std::string_view attributes = "") {
    out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + '"';
    out += attributes;
    out += '>';
    AppendHtmlText(out, text);
    out += "</text>";
}

void AppendLine(std::string& out, const char* kind, double x1, double y1, double x2, double y2) {
    out += std::string("<line class=\"") + kind + "\" x1=\"" + Number(x1) + "\" y1=\"" +
           Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) + "\"/>";
}

void AppendBar(std::string& out, const OverviewSeries& series, const SeriesPoint& point, double x,
               double y, double width, double height) {
    out += "<rect class=\"bar\" x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" +
           Number(width) + "\" height=\"" + Number(height) + "\"><title>";
    AppendHtmlText(out, std::string(series.labelHeading) + ' ' + point.label + ": " +
                            Grouped(point.value) + ' ' + series.unit);
    out += "</title></rect>";
}

void AppendSvgStart(std::string& out, const OverviewSeries& series, double height) {
    out += "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
           Number(kWidth) + ' ' + Number(height) + "\" role=\"img\" aria-label=\"";
    AppendHtmlText(out, series.title);
    out += "\">";
}

// Every how many points the time axis is labelled: each one when there is room, else evenly
// spaced ones, about as many as fit. Every other labelled point is minor, and a phone, which
// draws the chart smaller with larger letters, leaves the minor ones out.
std::size_t LabelStep(const OverviewSeries& series, double slot) {
    const double labelWidth = series.shape == SeriesShape::DayByDay ? 100 : 24;
    if (slot >= labelWidth && series.shape == SeriesShape::HourOfDay)
        return 1;
    return std::max<std::size_t>(1, static_cast<std::size_t>(labelWidth / slot) + 1);
}

const char* TimeLabelClass(const OverviewSeries& series, std::size_t labelNumber) {
    if (series.shape == SeriesShape::HourOfDay)
        return labelNumber % 3 == 0 ? "" : " class=\"minor\"";
    return labelNumber % 2 == 0 ? "" : " class=\"minor\"";
}

void AppendColumnChart(std::string& out, const OverviewSeries& series) {
    constexpr double kLeft = 100, kRight = 16, kTop = 48, kPlotHeight = 240;
    const double plotWidth = kWidth - kLeft - kRight;
    const double bottom = kTop + kPlotHeight;
    const double height = bottom + 84;
    const std::uint64_t top = ScaleTop(std::max<std::uint64_t>(Largest(series), 1));
    AppendSvgStart(out, series, height);
    AppendText(out, 8, 24, "start", series.valueHeading, " class=\"axis-title\"");
    for (int tick = 0; tick <= kValueTicks; ++tick) {
        const double y = bottom - kPlotHeight * tick / kValueTicks;
        AppendLine(out, "grid", kLeft, y, kWidth - kRight, y);
        AppendText(out, kLeft - 10, y, "end", TickText(top / kValueTicks * tick, top),
                   " dominant-baseline=\"middle\"");
    }
    const double slot = plotWidth / static_cast<double>(series.points.size());
    const std::size_t labelStep = LabelStep(series, slot);
    for (std::size_t i = 0; i < series.points.size(); ++i) {
        const SeriesPoint& point = series.points[i];
        const double barHeight =
            kPlotHeight * static_cast<double>(point.value) / static_cast<double>(top);
        const double x = kLeft + slot * static_cast<double>(i);
        AppendBar(out, series, point, x + slot * 0.1, bottom - barHeight, slot * 0.8, barHeight);
        if (i % labelStep == 0)
            AppendText(out, x + slot / 2, bottom + 10, "middle", point.label,
                       std::string(" dominant-baseline=\"hanging\"") +
                           TimeLabelClass(series, i / labelStep));
    }
    AppendLine(out, "axis", kLeft, bottom, kWidth - kRight, bottom);
    AppendText(out, kLeft + plotWidth / 2, bottom + 50, "middle", series.labelHeading,
               " dominant-baseline=\"hanging\" class=\"axis-title\"");
    out += "</svg>";
}

// A name as a bar's label: whole characters, cut with an ellipsis when long.
std::string BarLabel(std::string_view name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        if (++characters > kLongestBarLabel)
            return std::string(name.substr(0, i)) + "\u2026";
    }
    return std::string(name);
}

std::string BarValueText(const OverviewSeries& series, std::uint64_t value) {
    std::string text = Grouped(value);
    if (std::string_view(series.unit) == "bytes" && value >= 1024)
        text += " (" + ShortByteSize(value) + ')';
    return text;
}

// Each name's label above its bar, so that a long name has the chart's whole width, on a phone
// too.
void AppendBarChart(std::string& out, const OverviewSeries& series) {
    constexpr double kLeft = 8, kTop = 4, kRowHeight = 54, kBarHeight = 16, kValueRoom = 330;
    const double barRoom = kWidth - kLeft - kValueRoom;
    const double rowsBottom = kTop + kRowHeight * static_cast<double>(series.points.size());
    const double height = rowsBottom + 40;
    const double largest = static_cast<double>(std::max<std::uint64_t>(Largest(series), 1));
    AppendSvgStart(out, series, height);
    for (std::size_t i = 0; i < series.points.size(); ++i) {
        const SeriesPoint& point = series.points[i];
        const double y = kTop + kRowHeight * static_cast<double>(i);
        const double width = std::max(1.0, barRoom * static_cast<double>(point.value) / largest);
        const double barTop = y + kRowHeight - kBarHeight - 8;
        AppendText(out, kLeft, barTop - 6, "start", BarLabel(point.label));
        AppendBar(out, series, point, kLeft, barTop, width, kBarHeight);
        AppendText(out, kLeft + width + 10, barTop + kBarHeight / 2, "start",
                   BarValueText(series, point.value), " dominant-baseline=\"middle\"");
    }
    AppendText(out, kLeft, height - 8, "start", series.valueHeading, " class=\"axis-title\"");
    out += "</svg>";
}

} // namespace

void AppendSvgChart(std::string& out, const OverviewSeries& series) {
    if (series.points.empty()) {
        out += "<p class=\"note\">Nothing to show: ";
        out += series.nothingToShow;
        out += "</p>";
        return;
    }
    out += "<div class=\"chart-box\">";
    if (series.shape == SeriesShape::Ranking)
        AppendBarChart(out, series);
    else
        AppendColumnChart(out, series);
    out += "</div>";
}
