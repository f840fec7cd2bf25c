#include "cli/AnalyzeCommand.h"

#include <iostream>

#include "analyze/VisitorCsv.h"
#include "analyze/VisitorLogAnalysis.h"
#include "cli/AnalysisPrinter.h"
#include "cli/CliMessages.h"
#include "cli/OutputFormats.h"
#include "cli/RawCsvOption.h"

CAnalyzeCommand::CAnalyzeCommand(CLI::App& app) {
    AddAnalyzeOptions(AddTo(app, "analyze",
                            "Print the totals of VISITOR_LOG and one row per visitor, in file "
                            "order unless sorted"),
                      m_request);
}

int CAnalyzeCommand::Run() {
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, m_request.visitorLog);
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded)
        return Fail("cannot load visitor log '" + m_request.visitorLog + "': " + summary.error);
    const RowOrder order = RowsToPrint(m_request, summary.rows);
    if (m_request.format == "csv") {
        COstreamSink out(std::cout);
        WriteVisitorCsv(out, summary.rows, order, CsvCellFormFor(m_request.raw));
    } else if (m_request.format == "json") {
        PrintJson(std::cout, summary, order);
    } else {
        PrintTable(std::cout, summary, order);
    }
    return FinishOutput();
}

std::string CAnalyzeCommand::OutOfMemoryText() const {
    return "cannot load visitor log '" + m_request.visitorLog + "': not enough memory";
}
