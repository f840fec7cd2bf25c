/*
 * Runs the analyze command. It reads a visitor log, classifies each visitor when the request needs
 * classes, chooses the rows to print, and writes them in the requested format. When no classes are
 * needed, no classifier is built and AnalyzeVisitorLog gets a null pointer.
 */
#include "cli/AnalyzeCommand.h"

#include <iostream>
#include <optional>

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
    // Classes take the agent data set, a deeper load and a country database: only when asked.
    std::optional<CWarnedAgentClassifier> agents;
    // Stays default-constructed unless the class columns are asked for, even when a classifier is
    // built for another need.
    CountryDatabase countries;
    // Declared after agents and countries, classifier is destroyed before them.
    std::optional<CVisitorClassifier> classifier;
    if (m_request.NeedsClasses()) {
        agents.emplace();
        if (m_request.classes.classes)
            countries = OpenWarnedCountryDatabase(m_request.classes);
        classifier.emplace(*agents, countries);
    }
    CXmlCursor cursor;
    const VisitorLogSummary summary =
        AnalyzeVisitorLog(cursor, m_request.visitorLog, classifier ? &*classifier : nullptr);
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded)
        return Fail("cannot load visitor log '" + m_request.visitorLog + "': " + summary.error);
    // order holds file row indices after the sort, the host filter, the robot choice and the top
    // cut.
    const RowOrder order = RowsToPrint(m_request, summary.rows, summary.classes);
    // The class columns follow the classes flag alone; the country joins them only when the
    // database really opened.
    const ClassColumnSet classes = !m_request.classes.classes ? ClassColumnSet::None
                                   : countries.IsOpen()       ? ClassColumnSet::WithCountry
                                                              : ClassColumnSet::WithoutCountry;
    if (m_request.format == "csv") {
        // Without classes the plain visitor CSV writer is used; with them the printer adds the
        // class cells after each row's own.
        if (classes == ClassColumnSet::None) {
            COstreamSink out(std::cout);
            WriteVisitorCsv(out, summary.rows, order, CsvCellFormFor(m_request.raw));
        } else {
            PrintCsvWithClasses(std::cout, summary, order, classes, CsvCellFormFor(m_request.raw));
        }
    } else if (m_request.format == "json") {
        PrintJson(std::cout, summary, order, classes);
    } else {
        PrintTable(std::cout, summary, order, classes);
    }
    // The exit code comes from FinishOutput once all the output has been written.
    return FinishOutput();
}

std::string CAnalyzeCommand::OutOfMemoryText() const {
    return "cannot load visitor log '" + m_request.visitorLog + "': not enough memory";
}
