// Arbitrary bytes as an access log: convert, save, load back, analyse. The saved file must be
// XML that the program reads back, and its totals must agree with its rows.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "analyze/VisitorLogAnalysis.h"
#include "convert/ConvertError.h"
#include "convert/LogConverter.h"
#include "xml/XmlText.h"

namespace {

class SavingOwner final : public IConvertOwner {
public:
    SavingOwner(std::string output, bool localTime)
        : m_output(std::move(output)), m_local(localTime) {}
    void SetProgressRange(std::int64_t) override {}
    void SetProgressPos(std::int64_t) override {}
    void ShowTotals(const std::string&, const std::string&, const std::string&) override {}
    std::optional<std::string> OutputPath() override { return m_output; }
    void CompleteConversion(const SaveOutcome& outcome) override {
        if (outcome.error)
            std::abort(); // a scratch folder can always be written
    }
    bool IsLocalTime() const override { return m_local; }

private:
    std::string m_output;
    bool m_local;
};

std::int64_t Number(std::string_view view) {
    const std::string text(view);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        std::abort(); // every count the converter writes is a plain decimal number
    return value;
}

// XML 1.0 allows no C0 control but tab, LF and CR, and the text must be UTF-8.
void RequireXmlCharacters(const std::string& bytes) {
    if (!IsValidUtf8(bytes))
        std::abort();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            std::abort();
    }
}

std::string ReadFile(const std::string& path) {
    std::string content;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            content.append(chunk, got);
        std::fclose(file);
    }
    return content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string log = WriteScratchFile("access.log", data, size);
    const std::string output = FuzzScratchDir() + "/visitors.xml";
    SavingOwner owner(output, size > 0 && (data[0] & 1));
    CLogConverter converter(owner, [] { return -90; });
    try {
        if (!converter.ConvertLogToXml(log))
            std::abort();
    } catch (const CConvertError& error) {
        // Compressed data that is damaged or cut short: a read failure that names the log.
        if (std::string_view(error.what()).find(log) == std::string_view::npos)
            std::abort();
        return 0;
    }

    RequireXmlCharacters(ReadFile(output));
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, output);
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded)
        std::abort();
    std::int64_t pages = 0, visits = 0;
    std::set<std::string> hosts;
    for (const VisitorRowView row : summary.rows) {
        pages += Number(row.pages);
        visits += Number(row.visits);
        if (!hosts.insert(std::string(row.host)).second)
            std::abort(); // one row per distinct host
    }
    if (pages != Number(summary.totalPages) || visits != Number(summary.totalVisitors))
        std::abort();
    return 0;
}
