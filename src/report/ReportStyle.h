#pragma once

#include <string_view>

// The report's style sheet, exactly as the page holds it (its hash is in the page's policy):
// light and dark themes by the reader's setting, a narrow layout for phones, and a print form.
std::string_view ReportStyle();
