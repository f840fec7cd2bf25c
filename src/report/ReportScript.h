#pragma once

#include <string_view>

// The report's one script, exactly as the page holds it (its hash is in the page's policy): it
// makes the visitor table's headings sort the rows by a click, and sorts them on opening by a
// "#sort=KEY[:asc|desc]" fragment, so a sorted view can be shared as a link. Once wired, it sets
// data-sortable="ready" on the html element. Without it the page is whole, only unsortable.
std::string_view ReportScript();
