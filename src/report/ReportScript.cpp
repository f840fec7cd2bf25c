/*
 * Holds the report's sorting script as one raw string literal with static storage, so the page and
 * the policy's hash are both taken from the same bytes.
 */
#include "report/ReportScript.h"

std::string_view ReportScript() {
    // Any change to the text between the delimiters, even a blank, changes its digest. The script
    // keys each row by its cell's data-v read as a number, or -Infinity when the attribute is
    // absent. In the host column it keys by the cell's text instead. It then appends the same row
    // elements back in the new order. A click reverses the heading's current aria-sort, or takes
    // data-first when the heading has none. The visits heading starts out descending, so its first
    // click sorts ascending. replaceState records the order in the fragment without firing
    // hashchange, so the rows are not sorted twice.
    return R"js(
"use strict";
(function () {
  var table = document.getElementById("visitors-table");
  if (!table || !table.tHead || table.tBodies.length !== 1) return;
  var body = table.tBodies[0];
  var headings = Array.prototype.slice.call(table.tHead.rows[0].cells);

  function sortKey(cell, isText) {
    if (isText) return cell.textContent;
    var value = cell.getAttribute("data-v");
    return value === null ? -Infinity : Number(value);
  }

  // A stable sort: rows with equal keys keep their order, in both directions.
  function sortBy(column, descending) {
    var isText = headings[column].getAttribute("data-type") === "text";
    var keyed = Array.prototype.map.call(body.rows, function (row) {
      return { row: row, key: sortKey(row.cells[column], isText) };
    });
    keyed.sort(function (a, b) {
      var order = a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
      return descending ? -order : order;
    });
    var rows = document.createDocumentFragment();
    keyed.forEach(function (entry) { rows.appendChild(entry.row); });
    body.appendChild(rows);
    headings.forEach(function (heading, i) {
      if (i === column) heading.setAttribute("aria-sort", descending ? "descending" : "ascending");
      else heading.removeAttribute("aria-sort");
    });
  }

  function columnOf(key) {
    for (var i = 0; i < headings.length; ++i)
      if (headings[i].getAttribute("data-key") === key) return i;
    return -1;
  }

  function sortByFragment() {
    var match = /^#sort=([a-z]+)(?::(asc|desc))?$/.exec(window.location.hash);
    var column = match ? columnOf(match[1]) : -1;
    if (column < 0) return;
    var direction = match[2] || headings[column].getAttribute("data-first");
    sortBy(column, direction === "desc");
  }

  headings.forEach(function (heading, column) {
    var button = document.createElement("button");
    button.type = "button";
    while (heading.firstChild) button.appendChild(heading.firstChild);
    heading.appendChild(button);
    button.addEventListener("click", function () {
      var current = heading.getAttribute("aria-sort");
      var descending = current ? current === "ascending"
                               : heading.getAttribute("data-first") === "desc";
      sortBy(column, descending);
      var fragment = "#sort=" + heading.getAttribute("data-key") + (descending ? ":desc" : ":asc");
      try { window.history.replaceState(null, "", fragment); } catch (error) { /* a file: URL may refuse */ }
    });
  });
  window.addEventListener("hashchange", sortByFragment);
  sortByFragment();
  document.documentElement.setAttribute("data-sortable", "ready");
})();
)js";
}
