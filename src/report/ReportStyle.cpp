/*
 * Holds the report's style sheet as one raw string literal. Colours live in custom properties on
 * :root, which the dark-scheme and print rules redefine. Every rule that reads them, the chart's
 * fills and strokes included, follows the theme without an override of its own.
 */
#include "report/ReportStyle.h"

std::string_view ReportStyle() {
    // The raw literal lets the backslash escapes in the aria-sort markers reach the CSS as they
    // are; a plain literal would need them doubled. Chart text is sized in the SVG's own units.
    // The phone rule therefore raises it from 15 to 28 so it stays legible when the chart is drawn
    // smaller, and it hides the labels of class minor and the short byte sizes. Headings are
    // sticky on screen but static in print, where rows and the chart section avoid page breaks.
    return R"css(
:root {
  color-scheme: light dark;
  --ink: #1c2330; --muted: #5a6474; --paper: #ffffff; --panel: #f3f5f8; --line: #d6dbe2;
  --bar: #3172b8; --bar-hover: #1b4f8c;
}
@media (prefers-color-scheme: dark) {
  :root {
    --ink: #e3e7ed; --muted: #9ba5b3; --paper: #13171d; --panel: #1d232b; --line: #333b46;
    --bar: #5c9de2; --bar-hover: #93c2f2;
  }
}
* { box-sizing: border-box; }
body {
  margin: 0; color: var(--ink); background: var(--paper);
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif;
}
header, main { max-width: 1100px; margin: 0 auto; padding: 0 20px; }
header { padding-top: 22px; }
h1 { font-size: 1.55rem; margin: 0 0 4px; overflow-wrap: anywhere; }
h2 { font-size: 1.1rem; margin: 0 0 10px; padding-bottom: 4px; border-bottom: 1px solid var(--line); }
section { margin: 0 0 30px; }
.note { color: var(--muted); margin: 0 0 12px; }
.totals { display: grid; grid-template-columns: repeat(auto-fit, minmax(165px, 1fr)); gap: 10px; margin: 0; }
.totals div { background: var(--panel); border-radius: 8px; padding: 10px 14px; }
.totals dt { color: var(--muted); font-size: .85rem; }
.totals dd { margin: 0; font-size: 1.35rem; font-variant-numeric: tabular-nums; overflow-wrap: anywhere; }
.chart-box, .table-box { overflow-x: auto; }
.chart { display: block; width: 100%; height: auto; }
.chart text { fill: var(--ink); font-size: 15px; font-family: inherit; }
.chart .axis-title { fill: var(--muted); }
.chart .grid { stroke: var(--line); }
.chart .axis { stroke: var(--muted); }
.chart .bar { fill: var(--bar); }
.chart .bar:hover { fill: var(--bar-hover); }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: 5px 10px; border-bottom: 1px solid var(--line); text-align: left; white-space: nowrap; }
th { background: var(--panel); position: sticky; top: 0; }
.num { text-align: right; }
td.host { white-space: normal; overflow-wrap: anywhere; min-width: 9em; }
.short { color: var(--muted); font-size: .85em; }
th button { font: inherit; color: inherit; background: none; border: 0; padding: 0; cursor: pointer; }
th[aria-sort="descending"]::after { content: " \25BC"; font-size: .75em; }
th[aria-sort="ascending"]::after { content: " \25B2"; font-size: .75em; }
@media (max-width: 600px) {
  body { font-size: 14px; }
  header, main { padding: 0 10px; }
  h1 { font-size: 1.25rem; }
  .totals { grid-template-columns: 1fr 1fr; }
  .totals dd { font-size: 1.1rem; }
  th, td { padding: 4px 6px; }
  td.host { min-width: 10em; }
  .short { display: none; }
  .chart text { font-size: 28px; }
  .chart .minor { display: none; }
}
@media print {
  :root { --ink: #000; --muted: #333; --paper: #fff; --panel: #fff; --line: #999; --bar: #555; }
  .chart-box, .table-box { overflow: visible; }
  section.chart-section { break-inside: avoid; }
  th { position: static; }
  tr { break-inside: avoid; }
}
)css";
}
