#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/AccessLogFile.h"
#include "convert/LogIdentity.h"
#include "convert/LogLineReader.h"
#include "convert/LogOrderCheck.h"
#include "convert/OutputPathCheck.h"
#include "convert/ReadingPosition.h"
#include "convert/RecordBatch.h"
#include "convert/SkippedLineTally.h"
#include "convert/VisitRule.h"
#include "convert/VisitorStore.h"
#include "filters/LineSelection.h"
#include "logformat/AnyFormatLineParser.h"
#include "logformat/LogFormat.h"
#include "logline/LogLineParser.h"
#include "logline/LogRecord.h"
#include "logtime/LocalTime.h"
#include "logtime/LogInstantReader.h"
#include "xml/XmlCursor.h"

// What came of saving a visitor log: the path it was saved at, or the sentence that tells why it
// could not be (the path and the system's reason).
struct SaveOutcome {
    std::string path;
    std::optional<std::string> error;
};

// What a conversion needs of the window (or the terminal) that runs it. Every call comes from
// the converting thread; progress calls arrive at most about a thousand times per conversion.
class IConvertOwner {
public:
    virtual ~IConvertOwner() = default;
    // The progress scale runs from 0 to n; n is 0 when the input's size is unknown.
    virtual void SetProgressRange(std::int64_t n) = 0;
    virtual void SetProgressPos(std::int64_t p) = 0;
    // The three totals as written into the document: visits, pages, kilobytes.
    virtual void ShowTotals(const std::string& visits, const std::string& pages,
                            const std::string& kilobytes) = 0;
    // The document is complete: where to save it, asked only now, so that a window's field
    // counts as it stands at the end; nothing leaves it unsaved (the user kept the file that is
    // there, or the window is closing). May throw CConvertError to end the conversion with that
    // sentence.
    virtual std::optional<std::string> OutputPath() = 0;
    // The completion step, once the conversion has saved the document (or failed to): tell the
    // user what came of it.
    virtual void CompleteConversion(const SaveOutcome& outcome) = 0;
    // The local-time option, read anew for every line.
    virtual bool IsLocalTime() const = 0;
    // Asked between lines; true makes the conversion stop without completing.
    virtual bool IsStopRequested() const { return false; }
    // Every line that is not an access-log line, as it is read: the log it is in (an index into
    // the logs given) and its number within that log, from 1. The converter itself keeps only
    // the first ones, so an owner that lists them all writes them out as they come. May throw
    // CConvertError to end the conversion there. detail tells where a line does not match the
    // log format, and is empty for the other reasons.
    virtual void ListSkippedLine(std::size_t /*log*/, std::int64_t /*lineNumber*/,
                                 SkipReason /*reason*/, std::string_view /*line*/,
                                 std::string_view /*detail*/) {}
};

// How one conversion reads the log, fixed when it starts.
struct ConvertOptions {
    // "a visit ends after N minutes without a request from that host"; without it, a visit ends
    // when the host changes from the previous line.
    std::optional<std::int64_t> idleMinutes;
    // With the owner's local-time option on: each date converted with the offset in force at its
    // instant, daylight saving included, instead of the standard-time offset all year.
    bool localTimeWithDaylightSaving = false;
    // How a line is read; the default is the Combined Log Format.
    CLogFormat logFormat{};
    // Which lines count, and which field is their host.
    LineSelectionOptions selection{};
    // Keep where the reading stopped inside the visitor log, for an update to go on from there.
    // A last line that may yet go on (no line end) is then left for the update.
    bool recordPosition = false;
};

// Where an update goes on: the log that holds the position (an index into the logs given) and
// the position itself, read from the visitor log.
struct UpdateStart {
    std::size_t log = 0;
    ReadingPosition position;
    std::string visitorLog;
};

// Value of the vendor attribute of every visitor log.
inline constexpr std::string_view kVisitorLogVendor = "Orvella LLC.";

// Turns an access log into a visitor log: the root element and its totals in m_xmlConvert, the
// visitors beside it as compact records, written out together when the log is saved.
class CLogConverter {
public:
    explicit CLogConverter(IConvertOwner& owner, LocalBiasSource biasSource = GetLocalBias);

    // Read the logs, in the order given, as one log: a visit may go on from one file into the
    // next, progress runs over their total size. Then build the visitor
    // log, show the totals, save the document where the owner says and run the owner's
    // completion step with the outcome. True when every log was read; false when the owner asked
    // to stop, also while waiting for a named pipe's writer. Throws CConvertError naming the log
    // that cannot be opened or read, or that is the same file as an earlier one (when one cannot
    // be opened or is repeated, the document holds no visitor log and the owner has heard
    // nothing), and passes on what OutputPath and ListSkippedLine throw.
    bool ConvertLogToXml(const std::vector<std::string>& paths, const ConvertOptions& options = {});
    bool ConvertLogToXml(const std::string& path, const ConvertOptions& options = {});

    // convert --update: goes on from the visitor log at visitorLog, keeping its visitors, visits
    // and totals and adding the lines of paths it has not read, then saves it (where the owner
    // says) with its new position. Without a visitor log there, a conversion that records its
    // position. Throws CConvertError with the sentence that tells why it cannot go on: before the
    // owner hears anything when the visitor log has no position, was written with other
    // options, or none of the logs holds its position; once the reading has begun when the line
    // before the position changed. The visitor log is never touched then.
    bool UpdateVisitorLog(const std::vector<std::string>& paths, const ConvertOptions& options,
                          const std::string& visitorLog);
    // Where the last update went on; nothing after a conversion from the start.
    const std::optional<UpdateStart>& LastUpdateStart() const { return m_updateStart; }

    // Gives the memory of the last conversion's document back once it has been saved (or could
    // not be): a large log's document takes gigabytes that an idle window should not keep.
    void ReleaseDocument();

    // Lines the last conversion read, and how many of them were access-log lines. A W3C directive
    // line ("#Fields: ...") is read, but neither accepted nor skipped.
    std::int64_t LinesRead() const { return m_nLinesRead; }
    std::int64_t AcceptedLines() const { return m_nAcceptedLines; }
    // The lines the last conversion skipped: counts by reason and the first samples.
    const CSkippedLineTally& SkippedLines() const { return m_skippedLines; }
    // The access-log lines the last conversion left out (another site, outside the period), and
    // its sites.
    const CLineSelection& Selection() const { return m_selection; }
    // The logs the last conversion read, in the order read; the log indices of its skipped lines
    // and overlaps point into it.
    const std::vector<std::string>& LogPaths() const { return m_logPaths; }
    // Neighbouring logs of the last conversion that seem to be given out of order: a log whose
    // first readable date is earlier than the last one of the log read before it.
    std::vector<LogOrderOverlap> OverlappingLogs() const { return m_logOrder.Overlaps(); }

    // dataroot with its attributes; its visitors are kept in m_visitors.
    CXmlCursor m_xmlConvert;

private:
    // Never over a log being read; a file that cannot be written keeps its earlier content.
    SaveOutcome SaveVisitorLog(const std::string& outputPath);

    bool Convert(const std::vector<std::string>& paths, const ConvertOptions& options);
    // Reads the logs from the first one to read; false when the owner asked to stop.
    bool ReadLogs(std::vector<CAccessLogFile>& logs, CAnyFormatLineParser& parser,
                  bool recordPosition);
    // Reads the lines of the log that holds the update's position up to it, and checks that the
    // line before it is the one read last time.
    void SkipToPosition(CLogLineReader& reader, CAnyFormatLineParser& parser,
                        CLogIdentity& identity, std::int64_t& lineNumber);
    // Goes straight to the update's position in a plain file, when the line before it is the
    // one read last time (which it checks); false when the log must be read through to it.
    bool JumpToPosition(CLogLineReader& reader, std::int64_t& lineNumber);
    [[noreturn]] void RefuseChangedLog() const;
    // The log just read had content: the position is now at its end, after its line lines.
    // identity: its first lines, nothing for the identity the update started from.
    void NoteReadTo(const CLogIdentity* identity, std::int64_t offset, std::string lastLineHash,
                    std::int64_t lines);
    // The visitor log's visitors, visits, totals and visit rule, as the update goes on from them.
    // Throws CConvertError when the file is no visitor log.
    void LoadEarlierVisitors(const std::string& visitorLog);
    // In this program's own form, fast; false for a file in any other form.
    bool ScanEarlierVisitors(const std::string& visitorLog);
    // Any well-formed visitor log, through a document of the whole file.
    void ReadEarlierVisitors(const std::string& visitorLog);
    std::string PositionInstruction() const;
    void StartDocument(const std::string& created);
    // On the grouping thread, while the converting thread reads on: this alone touches the
    // visitors, their visit rule, the totals and the dates' order (StartLog too) until the
    // reading is over.
    void AddLine(const CRecordBatch::Line& line);
    // formatMismatch: where the line does not match a format other than the combined one.
    void SkipLine(std::size_t log, std::int64_t lineNumber, std::string_view line,
                  bool cutForLength, const std::string* formatMismatch);
    void WriteTotals();

    IConvertOwner& m_owner;
    std::vector<std::string> m_logPaths;
    std::vector<FileIdentity> m_sourceLogs; // the logs being read, known by their open descriptors
    LocalBiasSource m_biasSource;
    CVisitorStore m_visitors;
    std::optional<CIdleVisitRule> m_idleRule; // nothing: the host-change rule alone
    CLogInstantReader m_instants;             // of the accepted lines' dates
    CLogOrderCheck m_logOrder;
    LogTimeForm m_localTimeForm = LogTimeForm::LocalStandardTime; // when the owner asks for it
    std::optional<UpdateStart> m_updateStart;
    std::string m_strShapingOptions;
    // A W3C log's fields come from directive lines anywhere before the position: an update
    // reads through them.
    bool m_bFormatHasDirectives = false;
    // Where the reading stopped, when the options ask to record it: the last log that had content.
    std::optional<ReadingPosition> m_position;
    std::size_t m_nPreviousVisitor = 0; // visitor of the previous parsed line
    std::string m_strPreviousHost;
    std::int64_t m_nLinesRead = 0;
    std::int64_t m_nAcceptedLines = 0;
    CSkippedLineTally m_skippedLines;
    CLineSelection m_selection;
    std::int64_t m_nTotalVisits = 0;
    std::int64_t m_nTotalPages = 0;
    std::int64_t m_nTotalKB = 0;
};

// Sum that stops at the 64-bit limits instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
