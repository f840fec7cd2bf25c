// Arbitrary bytes as a visitor log: loading and reading it must neither crash nor hang.
#include <cstdint>
#include <cstdlib>

#include "FuzzFiles.h"
#include "analyze/VisitorLogAnalysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteScratchFile("visitors.xml", data, size);
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, path);
    if (summary.outcome == VisitorLogSummary::Outcome::LoadFailed && summary.error.empty())
        std::abort(); // a failure always has a reason to show
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded && !summary.rows.empty())
        std::abort();
    return 0;
}
