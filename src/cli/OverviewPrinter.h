#pragma once

#include <ostream>

#include "analyze/CsvRecord.h"
#include "analyze/VisitorLogOverview.h"

// The printers show the totals first, then each series of OverviewSeriesOf in its order: the
// table names countries by code and name, CSV and JSON by code alone.

// The totals aligned after their names, then each series under its title as an aligned table
// of labels and values, a blank line between the parts.
void PrintOverviewTable(std::ostream& out, const VisitorLogOverview& overview);

// One table "series,key,value": a record per total (series "totals", key the total's name) and
// per point of each series (series its name, key its label).
void PrintOverviewCsv(std::ostream& out, const VisitorLogOverview& overview, CsvCellForm form);

// One object: "totals", an object of the totals, then an array of {label, value} objects under
// each series' name.
void PrintOverviewJson(std::ostream& out, const VisitorLogOverview& overview);
