/*
 * Converts one or more access logs, read as a single stream, into a visitor-log XML document.
 * Convert resets all per-conversion state and starts the document, and for an update it loads the
 * earlier visitors. ReadLogs then reads each log line by line on the converting thread, parses and
 * filters every line, and passes kept records to a grouping thread. There, AddLine groups them
 * into visitors, visits and totals. Afterwards WriteTotals fills the dataroot attributes, and
 * SaveVisitorLog writes the file atomically, after refusing to write over any log it read.
 */
#include "convert/LogConverter.h"

#include <ctime>

#include "BuildConfig.h"
#include "convert/AccessLogFile.h"
#include "convert/BatchGroupingThread.h"
#include "convert/ConvertError.h"
#include "convert/LogIdentity.h"
#include "convert/LogLineReader.h"
#include "convert/OutputPathCheck.h"
#include "convert/ShapingOptions.h"
#include "convert/VisitorLogWriter.h"
#include "files/AtomicFileWriter.h"
#include "logformat/AnyFormatLineParser.h"
#include "logline/LogLineParser.h"
#include "xml/XmlText.h"

namespace {

// The owner hears of progress about this many times per conversion, however long the logs are.
constexpr std::int64_t kProgressUpdates = 1000;

// localtime_r is the reentrant form, so concurrent conversions do not share the static buffer that
// localtime uses. The result is the month, day, year and 24-hour time.
std::string CurrentLocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

// The progress scale of reading all of logs; 0 when the size of one of them is unknown.
std::int64_t TotalSize(const std::vector<CAccessLogFile>& logs) {
    std::int64_t total = 0;
    for (const CAccessLogFile& log : logs) {
        if (!log.Size())
            return 0;
        // Saturates rather than wraps, so huge sizes cannot make the progress range negative.
        total = SaturatingAdd(total, *log.Size());
    }
    return total;
}

// Truncates: 1023 bytes count as 0 KB and 2047 as 1 KB, so responses under 1024 bytes add nothing
// to totalKB. A negative size gives its magnitude, so -2048 counts as 2 KB.
std::int64_t KilobytesOf(std::int64_t bytes) {
    const std::int64_t kilobytes = bytes / 1024; // toward zero
    return kilobytes < 0 ? -kilobytes : kilobytes;
}

} // namespace

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

CLogConverter::CLogConverter(IConvertOwner& owner, LocalBiasSource biasSource)
    : m_owner(owner), m_biasSource(std::move(biasSource)) {}

bool CLogConverter::ConvertLogToXml(const std::string& path, const ConvertOptions& options) {
    return ConvertLogToXml(std::vector<std::string>{path}, options);
}

bool CLogConverter::ConvertLogToXml(const std::vector<std::string>& paths,
                                    const ConvertOptions& options) {
    // A plain conversion must not resume from a position left by an earlier update on this
    // converter.
    m_updateStart.reset();
    return Convert(paths, options);
}

bool CLogConverter::Convert(const std::vector<std::string>& paths, const ConvertOptions& options) {
    std::vector<CAccessLogFile> logs;
    logs.reserve(paths.size());
    for (const std::string& path : paths)
        logs.emplace_back(path);
    // This runs before StartDocument and before any owner call, so a repeated log ends the
    // conversion with the owner told nothing.
    RefuseRepeatedLogs(logs);
    m_logPaths = paths;
    m_sourceLogs.clear();
    // These identities come from the files as opened, for SaveVisitorLog's overwrite check.
    for (const CAccessLogFile& log : logs)
        m_sourceLogs.push_back(log.Identity());
    const std::string created = CurrentLocalTimeText();
    StartDocument(created);
    m_idleRule.reset();
    if (options.idleMinutes)
        m_idleRule.emplace(*options.idleMinutes);
    m_localTimeForm = options.localTimeWithDaylightSaving ? LogTimeForm::LocalWithDaylightSaving
                                                          : LogTimeForm::LocalStandardTime;
    m_position.reset();
    m_strShapingOptions = ShapingOptionsText(options, m_owner.IsLocalTime());
    // This must come after StartDocument, which clears the visitors and totals that the update
    // loads here.
    if (m_updateStart)
        LoadEarlierVisitors(m_updateStart->visitorLog);

    CAnyFormatLineParser parser(options.logFormat);
    // W3C formats take their fields from directive lines, so an update reads through to its
    // position instead of jumping.
    m_bFormatHasDirectives = options.logFormat.IsW3c();
    m_selection.Start(options.selection, options.logFormat.NamesSites());
    // An update always records a position, so the next update can go on from where this one stops.
    // A fresh position starts from the hash of an empty CLogIdentity.
    const bool recordPosition = options.recordPosition || m_updateStart;
    if (recordPosition)
        m_position =
            m_updateStart ? m_updateStart->position : ReadingPosition{CLogIdentity().Hash()};
    if (!ReadLogs(logs, parser, recordPosition))
        return false;
    // A stop after reading skips the totals, the save and the completion step.
    if (m_owner.IsStopRequested())
        return false;

    WriteTotals();
    // When the owner gives no path, nothing is saved and CompleteConversion is not called.
    if (const std::optional<std::string> outputPath = m_owner.OutputPath())
        m_owner.CompleteConversion(SaveVisitorLog(*outputPath));
    // Forces a full bar even when the range was 0 because the input's size was unknown.
    m_owner.SetProgressRange(100);
    m_owner.SetProgressPos(100);
    return true;
}

bool CLogConverter::ReadLogs(std::vector<CAccessLogFile>& logs, CAnyFormatLineParser& parser,
                             bool recordPosition) {
    const std::int64_t range = TotalSize(logs);
    // A range of 5,000,000 bytes gives a step of 5000, about 1000 reports. With a range of 0 the
    // step is 1, but the check below suppresses every report.
    const std::int64_t step = std::max<std::int64_t>(1, range / kProgressUpdates);
    m_owner.SetProgressRange(range);
    m_owner.SetProgressPos(0);
    std::int64_t earlierLogs = 0; // progress of the logs already read
    std::int64_t nextReport = step;

    std::string_view line;
    CLogRecord record;
    // Both callbacks run on the grouping thread: StartLog once per log and AddLine once per kept
    // line, in order.
    CBatchGroupingThread grouping({[this] { m_logOrder.StartLog(); },
                                   [this](const CRecordBatch::Line& line) { AddLine(line); }});
    const CAccessLogFile::StopQuery stopRequested = [this] { return m_owner.IsStopRequested(); };
    const std::size_t firstLog = m_updateStart ? m_updateStart->log : 0;
    // Logs before the update's log count toward progress by their sizes, so the bar starts where
    // they end; an unknown size counts as 0.
    for (std::size_t logIndex = 0; logIndex < firstLog; ++logIndex)
        earlierLogs = SaturatingAdd(earlierLogs, logs[logIndex].Size().value_or(0));
    try {
        for (std::size_t logIndex = firstLog; logIndex < logs.size(); ++logIndex) {
            CAccessLogFile& log = logs[logIndex];
            // A named pipe's writer may be long in coming, and a pipe's next bytes too (a writer
            // that stays silent); the user may stop meanwhile.
            if (!log.WaitForWriter(stopRequested))
                return false;
            log.StopReadsWhen(stopRequested);
            // The log is moved into the reader, and only the reader is used after this.
            CLogLineReader reader(std::move(log));
            grouping.BeginLog();
            parser.StartLog();
            std::int64_t lineNumber = 0; // within this log
            CLogIdentity identity;
            std::int64_t logOffset = 0; // decompressed bytes of this log read
            // Where the update went straight to its position, the log's identity is the one
            // recorded: its first lines were not read again.
            bool jumped = false;
            if (m_updateStart && logIndex == firstLog) {
                jumped = !m_bFormatHasDirectives && JumpToPosition(reader, lineNumber);
                if (!jumped)
                    SkipToPosition(reader, parser, identity, lineNumber);
                // The position stays where it was until this log gives a new line.
                logOffset = m_updateStart->position.offset;
            }
            // consumed is this log's progress on the scale shared with earlier logs.
            std::int64_t consumed = earlierLogs + logOffset;
            const bool lastLog = logIndex + 1 == logs.size();
            std::string lastLine;
            std::int64_t lastLength = 0, lastTerminator = 0;
            while (reader.ReadLine(line)) {
                if (m_owner.IsStopRequested())
                    return false;
                // The server may still be writing the last line; the next update reads it whole.
                if (recordPosition && lastLog && reader.LastLineMayGoOn())
                    break;
                consumed += reader.LastLineLength();
                ++m_nLinesRead;
                ++lineNumber;
                if (recordPosition) {
                    identity.AddLine(line, reader.LastLineLength(), reader.LastTerminatorLength());
                    logOffset += reader.LastLineLength() + reader.LastTerminatorLength();
                    lastLine.assign(line);
                    lastLength = reader.LastLineLength();
                    lastTerminator = reader.LastTerminatorLength();
                }
                // The continue also skips the progress report for directive lines.
                if (parser.TakeDirective(line))
                    continue;
                record.Clear();
                // The time form is read anew for every line, so a change of the owner's option
                // applies from the next line.
                const LogTimeForm timeForm =
                    m_owner.IsLocalTime() ? m_localTimeForm : LogTimeForm::AsLogged;
                const bool accepted = parser.Parse(line, record, timeForm, m_biasSource);
                if (accepted) {
                    ++m_nAcceptedLines;
                    if (m_selection.Keeps(record, parser.ServerName(), parser.HostHeader()))
                        grouping.Add(record);
                } else {
                    // The reader saw more bytes than the view holds, so the line was cut for its
                    // length.
                    SkipLine(logIndex, lineNumber, line,
                             reader.LastLineLength() > static_cast<std::int64_t>(line.size()),
                             parser.MismatchDetail());
                }
                const std::int64_t position =
                    reader.IsCompressed() ? earlierLogs + reader.CompressedPos() : consumed;
                if (range > 0 && position >= nextReport) {
                    m_owner.SetProgressPos(position);
                    nextReport = position + step;
                }
            }
            // Only a log that gave at least one line moves the position. After a jump, nullptr
            // keeps the identity recorded earlier.
            if (recordPosition && lastLength + lastTerminator > 0)
                NoteReadTo(jumped ? nullptr : &identity, logOffset,
                           LineHash(lastLine, lastLength, lastTerminator), lineNumber);
            // The whole file size becomes the base for the next log, even when reading stopped
            // early for a last line that may go on.
            earlierLogs = SaturatingAdd(earlierLogs, reader.FileSize());
        }
        // Finish runs after every log has been read and before any totals are written.
        grouping.Finish();
    } catch (const CReadStopped&) {
        return false;
    }
    return true;
}

void CLogConverter::StartDocument(const std::string& created) {
    // The declaration alone holds no element, so this leaves an empty document.
    m_xmlConvert.InitDocument("<?xml version=\"1.0\"?>\r\n");
    m_xmlConvert.AppendElement("dataroot");
    m_xmlConvert.SetAttribute("vendor", kVisitorLogVendor);
    m_xmlConvert.SetAttribute("url", std::string_view(TALLYVANE_VISITOR_LOG_URL));
    m_xmlConvert.SetAttribute("created", created);
    // These empty placeholders keep the attribute order; WriteTotals fills them.
    m_xmlConvert.SetAttribute("totalvisitors", std::string_view());
    m_xmlConvert.SetAttribute("totalpages", std::string_view());
    m_xmlConvert.SetAttribute("totalKB", std::string_view());
    m_visitors.Clear();
    m_strPreviousHost.clear();
    m_nPreviousVisitor = 0;
    m_nLinesRead = m_nAcceptedLines = 0;
    m_skippedLines.Clear();
    m_instants = {};
    m_logOrder.Clear();
    m_nTotalVisits = m_nTotalPages = m_nTotalKB = 0;
}

void CLogConverter::ReleaseDocument() {
    m_xmlConvert.InitDocument();
    m_visitors.Clear();
    m_idleRule.reset();
}

SaveOutcome CLogConverter::SaveVisitorLog(const std::string& outputPath) {
    try {
        // Each log is known by the file it was opened as: replacing it would lose it under
        // whatever name it has now.
        for (const FileIdentity& log : m_sourceLogs)
            RefuseToOverwriteAccessLog(log, outputPath);
    } catch (const CConvertError& refusal) {
        // A refusal becomes a saved-nothing outcome for the owner rather than an exception.
        return {outputPath, refusal.what()};
    }
    // Finds dataroot again, since the cursor may have moved since StartDocument.
    m_xmlConvert.Rewind();
    m_xmlConvert.FindElement("dataroot");
    const pugi::xml_node root = m_xmlConvert.GetPosition().current;
    const std::string position = PositionInstruction();
    // WriteFileAtomically leaves the file's earlier content when writing fails and returns the
    // reason as text.
    const auto failure = WriteFileAtomically(
        outputPath, [&](IByteSink& sink) { WriteVisitorLog(sink, root, m_visitors, position); });
    if (failure)
        return {outputPath, "cannot write visitor log '" + outputPath + "': " + *failure};
    return {outputPath, std::nullopt};
}

void CLogConverter::AddLine(const CRecordBatch::Line& line) {
    const std::int64_t kilobytes = KilobytesOf(line.bytes);
    // Each kept line counts as one page, so totalpages counts lines, not distinct URLs.
    m_nTotalPages = SaturatingAdd(m_nTotalPages, 1);
    m_nTotalKB = SaturatingAdd(m_nTotalKB, kilobytes);

    // Hosts are told apart by the text the visitor log stores for them, so that two hosts that
    // are written the same never become two visitors with one name.
    std::string hostStorage;
    const std::string_view host = ToXmlSafeText(line.host, hostStorage);

    // With no visitors yet, the first line always looks up its host, even when that host equals
    // the empty previous host.
    const bool hostChanged = m_visitors.Size() == 0 || host != m_strPreviousHost;
    if (hostChanged) {
        m_strPreviousHost = host;
        // A host that returns after other hosts is found again, so it stays one visitor with
        // several visits.
        const std::optional<std::size_t> known = m_visitors.Find(host);
        m_nPreviousVisitor = known ? *known : m_visitors.AddVisitor(host);
    }
    // A date that cannot be read gives nothing here. That date is left out of the order check but
    // still goes to the idle rule.
    const std::optional<std::int64_t> instant = m_instants.Read(line.date);
    if (instant)
        m_logOrder.NoteDate(*instant, line.date);
    const bool startsVisit = m_idleRule
                                 ? m_idleRule->StartsVisit(m_nPreviousVisitor, instant, hostChanged)
                                 : hostChanged;

    CVisitorStore::Visitor& visitor = m_visitors[m_nPreviousVisitor];
    visitor.pages = SaturatingAdd(visitor.pages, 1);
    visitor.bytes = SaturatingAdd(visitor.bytes, line.bytes);
    // Only the first line of a visit is stored with its request details; later lines add only to
    // the page and byte counts.
    if (startsVisit) {
        m_nTotalVisits = SaturatingAdd(m_nTotalVisits, 1);
        visitor.visits = SaturatingAdd(visitor.visits, 1);
        m_visitors.AddVisit(m_nPreviousVisitor, {line.date, line.method, line.request, line.httpVer,
                                                 line.status, line.referrer, line.agent});
    }
}

void CLogConverter::SkipLine(std::size_t log, std::int64_t lineNumber, std::string_view line,
                             bool cutForLength, const std::string* formatMismatch) {
    SkipReason reason = SkipReason::EmptyLine;
    std::string_view detail;
    // The checks run in a fixed order. A cut line is always LineTooLong. Without a format
    // mismatch, SkipReasonOf classifies the line, falling back to EmptyLine. A mismatch on an
    // empty line stays EmptyLine and carries no detail.
    if (cutForLength) {
        reason = SkipReason::LineTooLong;
    } else if (!formatMismatch) {
        reason = SkipReasonOf(line).value_or(SkipReason::EmptyLine);
    } else if (!line.empty()) {
        reason = SkipReason::NoFormatMatch;
        detail = *formatMismatch;
    }
    // The line is tallied before the owner sees it, so it is counted even when ListSkippedLine
    // throws.
    m_skippedLines.Add(log, lineNumber, reason, line, detail);
    m_owner.ListSkippedLine(log, lineNumber, reason, line, detail);
}

void CLogConverter::WriteTotals() {
    m_xmlConvert.Rewind();
    m_xmlConvert.FindElement("dataroot");
    m_xmlConvert.SetAttribute("totalvisitors", m_nTotalVisits);
    m_xmlConvert.SetAttribute("totalpages", m_nTotalPages);
    m_xmlConvert.SetAttribute("totalKB", m_nTotalKB);
    // The owner is shown the attribute text as written, so the displayed totals match the saved
    // document exactly.
    m_owner.ShowTotals(m_xmlConvert.GetAttribute("totalvisitors"),
                       m_xmlConvert.GetAttribute("totalpages"),
                       m_xmlConvert.GetAttribute("totalKB"));
}
