// convert --update: going on from a visitor log that keeps where its reading stopped.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "convert/ConvertError.h"
#include "convert/LogConverter.h"
#include "convert/ShapingOptions.h"
#include "files/FileDescriptor.h"
#include "xml/OwnVisitorLogScan.h"
#include "xml/XmlCursor.h"

namespace {

// Parses the whole of text as a signed decimal number: an empty text, a value outside the int64
// range, or any trailing character (as in "12kB") gives nothing rather than a partial value.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An update reads the start of every log to find the one it stopped in, and then reads that one
// again: a pipe could give its lines once only.
void RefusePipes(const std::vector<std::string>& paths) {
    // Only a path that exists and is not a regular file is refused here; a path stat cannot see is
    // let through.
    for (const std::string& path : paths) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            throw CConvertError("cannot update from access log '" + path +
                                "': it is not a regular file, and --update reads each log's "
                                "start to find where it stopped, which a pipe gives once only");
    }
}

// The end of the file from start on; throws CConvertError when it cannot be read.
std::string TailOf(const std::string& visitorLog, const CFileDescriptor& file, std::int64_t start,
                   std::int64_t size) {
    // Needs start <= size. The string is sized for the whole range and then cut to what was read,
    // so a file that shrank after fstat gives a shorter tail.
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    std::size_t got = 0;
    while (got < tail.size()) {
        // pread reads at an absolute offset, so the descriptor's own position never moves and each
        // window is read on its own.
        const ssize_t read = ::pread(file.Get(), tail.data() + got, tail.size() - got,
                                     static_cast<off_t>(start) + static_cast<off_t>(got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            throw CConvertError("cannot read visitor log '" + visitorLog +
                                "': " + std::strerror(errno));
        // A zero read means the file ends earlier than size said; the bytes read so far are kept.
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    tail.resize(got);
    return tail;
}

// The position is the last thing in the file: it is looked for from the end, in a part of the
// file that grows until it holds the whole instruction, so that a large visitor log is not read
// for it.
ReadingPosition ReadPositionOf(const std::string& visitorLog) {
    const int fd = ::open(visitorLog.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw CConvertError("cannot read visitor log '" + visitorLog +
                            "': " + std::strerror(errno));
    const CFileDescriptor file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw CConvertError("cannot read visitor log '" + visitorLog +
                            "': " + std::strerror(errno));
    const std::int64_t size = status.st_size;
    const std::string opening = "<?" + std::string(kPositionTarget) + " ";
    // The window starts at 64 KiB and grows eightfold (64 KiB, 512 KiB, 4 MiB, ...), rereading the
    // whole tail each time. The loop ends only by returning or throwing, at the latest once start
    // reaches 0.
    for (std::int64_t window = std::int64_t{1} << 16;; window *= 8) {
        const std::int64_t start = std::max<std::int64_t>(0, size - window);
        const std::string tail = TailOf(visitorLog, file, start, size);
        // The last opening is taken, since the position is written last; an opening cut in two by
        // the window's start is not found and the window widens.
        const std::size_t at = tail.rfind(opening);
        const std::size_t end = at == std::string::npos ? at : tail.find("?>", at);
        // With both the opening and "?>" found, the value is parsed. An opening without "?>" stays
        // the last one in every wider window, so it is called damaged only once the whole file has
        // been read.
        if (end != std::string::npos || (at != std::string::npos && start == 0)) {
            std::optional<ReadingPosition> position;
            if (end != std::string::npos)
                position = ReadPositionInstructionValue(
                    std::string_view(tail).substr(at + opening.size(), end - at - opening.size()));
            if (!position)
                throw CConvertError("the reading position in visitor log '" + visitorLog +
                                    "' is damaged; convert afresh with --update to start a new "
                                    "one");
            return std::move(*position);
        }
        if (start == 0)
            throw CConvertError(
                "visitor log '" + visitorLog +
                "' holds no reading position (it was written without --update, by an older "
                "version or by another program), so --update cannot tell which lines it holds; "
                "convert afresh with --update to start one");
    }
}

} // namespace

bool CLogConverter::UpdateVisitorLog(const std::vector<std::string>& paths,
                                     const ConvertOptions& options, const std::string& visitorLog) {
    // Cleared first, so a run that finds no earlier position does not go on with one left from an
    // earlier call.
    m_updateStart.reset();
    RefusePipes(paths);
    // A fresh run records a position as well as a continuing one does, so the next --update can go
    // on from either.
    ConvertOptions recording = options;
    recording.recordPosition = true;
    struct stat status {};
    // Only a missing visitor log starts afresh; any other stat failure falls through to
    // ReadPositionOf, which reports why the file cannot be opened.
    if (::stat(visitorLog.c_str(), &status) != 0 && errno == ENOENT)
        return Convert(paths, recording);
    ReadingPosition position = ReadPositionOf(visitorLog);
    // Compared as text. Local time is part of it, so a log converted in local time is not
    // continued in another time.
    const std::string shaping = ShapingOptionsText(options, m_owner.IsLocalTime());
    if (position.options != shaping)
        throw CConvertError("visitor log '" + visitorLog + "' was converted with other options (" +
                            position.options + ") than these (" + shaping +
                            "), and an update would mix the two in one file; give the same "
                            "options, or convert afresh");
    // The first access log whose start matches the recorded identity is where reading goes on; a
    // renamed or compressed log is found under its new name. Its index lets RefuseChangedLog name
    // it.
    for (std::size_t log = 0; log < paths.size(); ++log) {
        if (HoldsPosition(paths[log], position)) {
            m_updateStart = UpdateStart{log, std::move(position), visitorLog};
            return Convert(paths, recording);
        }
    }
    throw CConvertError("none of the access logs given holds where visitor log '" + visitorLog +
                        "' stopped reading: byte " + std::to_string(position.offset) +
                        " of the log whose first line is '" + position.firstLine +
                        "'; --update cannot go on without that log (convert afresh to start "
                        "over)");
}

void CLogConverter::SkipToPosition(CLogLineReader& reader, CAnyFormatLineParser& parser,
                                   CLogIdentity& identity, std::int64_t& lineNumber) {
    // Needs m_updateStart. Each line is passed through the identity and parser as though
    // converted, but not turned into visits, until the recorded byte offset is reached or passed.
    const ReadingPosition& position = m_updateStart->position;
    std::int64_t offset = 0;
    std::string_view line;
    std::string lastLineHash;
    while (offset < position.offset && reader.ReadLine(line)) {
        ++lineNumber;
        identity.AddLine(line, reader.LastLineLength(), reader.LastTerminatorLength());
        // A W3C log's fields come from its directive lines, read or not.
        parser.TakeDirective(line);
        // The true lengths count, even of lines handed out empty for being too long, so offset
        // keeps step with the file's bytes.
        offset += reader.LastLineLength() + reader.LastTerminatorLength();
        // Only the line that reaches the offset is hashed, not every line skipped.
        if (offset >= position.offset)
            lastLineHash = LineHash(line, reader.LastLineLength(), reader.LastTerminatorLength());
    }
    // With a recorded offset of 100 and lines of 60 and 50 bytes, offset reaches 110 and no line
    // ends at 100: refused. A log that ends before 100, or a last line of the same length with
    // other text, is refused too.
    if (offset != position.offset || lastLineHash != position.lastLineHash)
        RefuseChangedLog();
}

void CLogConverter::NoteReadTo(const CLogIdentity* identity, std::int64_t offset,
                               std::string lastLineHash, std::int64_t lines) {
    ReadingPosition position;
    // Without an identity, the one recorded when the update began is carried on, which needs
    // m_updateStart.
    if (identity) {
        position.logIdentity = identity->Hash();
        position.identityBytes = identity->Bytes();
        position.firstLine = identity->FirstLine();
    } else {
        const ReadingPosition& recorded = m_updateStart->position;
        position.logIdentity = recorded.logIdentity;
        position.identityBytes = recorded.identityBytes;
        position.firstLine = recorded.firstLine;
    }
    position.offset = offset;
    position.lastLineHash = std::move(lastLineHash);
    position.lines = lines;
    m_position = std::move(position);
}

// A false return leaves the reader where it was and the lines can be read through; a true one
// leaves it at the recorded offset.
bool CLogConverter::JumpToPosition(CLogLineReader& reader, std::int64_t& lineNumber) {
    // Lines longer than this are found by reading through.
    constexpr std::size_t kLastLineWindow = 1 << 16;
    const ReadingPosition& position = m_updateStart->position;
    // A negative line count cannot give lineNumber, so no jump is tried.
    if (position.lines < 0)
        return false;
    const std::optional<std::string> before = reader.BytesBefore(position.offset, kLastLineWindow);
    if (!before)
        return false;
    // The flag says a window reaching byte 0 holds the line's start even with no earlier line end.
    // An offset of 300 reads bytes 0 to 300; a last line longer than the window gives nothing and
    // reading through is left to decide.
    const std::optional<std::string> lastLineHash =
        LastLineHashOf(*before, position.offset <= static_cast<std::int64_t>(kLastLineWindow));
    if (!lastLineHash)
        return false;
    // A different hash is not retried by reading through: the bytes before the offset are known to
    // differ, so the log was changed.
    if (*lastLineHash != position.lastLineHash)
        RefuseChangedLog();
    if (!reader.SeekPlain(position.offset))
        return false;
    // The lines before the offset count as read, although SeekPlain skipped them.
    lineNumber = position.lines;
    return true;
}

void CLogConverter::RefuseChangedLog() const {
    const ReadingPosition& position = m_updateStart->position;
    throw CConvertError("access log '" + m_logPaths[m_updateStart->log] +
                        "' no longer holds, at byte " + std::to_string(position.offset) +
                        ", the line that visitor log '" + m_updateStart->visitorLog +
                        "' read last: the log was changed since; convert afresh");
}

std::string CLogConverter::PositionInstruction() const {
    if (!m_position)
        return {};
    ReadingPosition position = *m_position;
    // Options, previous host and last instants are taken when the instruction is written, not when
    // NoteReadTo ran.
    position.options = m_strShapingOptions;
    // The previous host is kept only when visitors exist; LoadEarlierVisitors restores it only if
    // it is among them.
    if (m_visitors.Size() > 0)
        position.previousHost = m_strPreviousHost;
    if (m_idleRule)
        position.lastInstants = m_idleRule->LastInstants();
    return PositionInstructionValue(position);
}

void CLogConverter::LoadEarlierVisitors(const std::string& visitorLog) {
    // Visitors the scan added before it gave up are cleared, so the full XML reading does not add
    // them a second time.
    if (!ScanEarlierVisitors(visitorLog)) {
        // Written or edited elsewhere: read the general way, from the start.
        m_visitors.Clear();
        ReadEarlierVisitors(visitorLog);
    }
    const ReadingPosition& position = m_updateStart->position;
    if (position.previousHost) {
        // A recorded host not among the loaded visitors is passed over, leaving the previous
        // visitor as it was.
        if (const std::optional<std::size_t> previous = m_visitors.Find(*position.previousHost)) {
            m_strPreviousHost = *position.previousHost;
            m_nPreviousVisitor = *previous;
        }
    }
    if (m_idleRule)
        m_idleRule->RestoreLastInstants(position.lastInstants);
}

bool CLogConverter::ScanEarlierVisitors(const std::string& visitorLog) {
    ScannedVisitorLog log;
    // The index returned here is the n the scan hands to onVisit for that visitor's visits.
    log.onVisitor = [this](std::string_view host, std::int64_t visits, std::int64_t pages,
                           std::int64_t bytes) {
        const std::size_t n = m_visitors.AddVisitor(host);
        m_visitors[n].visits = visits;
        m_visitors[n].pages = pages;
        m_visitors[n].bytes = bytes;
        return n;
    };
    // One record serves every visit; each field it sets is overwritten for each visit.
    CLogRecord record;
    log.onVisit = [this, &record](std::size_t n, const ScannedVisit& visit) {
        record.m_strDate = visit.date;
        record.m_strMethod = visit.method;
        record.m_strRequest = visit.request;
        record.m_strHttpVer = visit.httpVersion;
        record.m_nStatus = visit.status;
        record.m_strReferrer = visit.referrer;
        record.m_strAgent = visit.agent;
        m_visitors.AddVisit(n, record);
    };
    if (!ScanOwnVisitorLogFile(visitorLog, log))
        return false;
    // The totals are taken only from a scan that succeeded.
    m_nTotalVisits = log.totalVisits;
    m_nTotalPages = log.totalPages;
    m_nTotalKB = log.totalKB;
    return true;
}

void CLogConverter::ReadEarlierVisitors(const std::string& visitorLog) {
    CXmlCursor cursor;
    const auto refuse = [&visitorLog](const std::string& reason) {
        return CConvertError("cannot update visitor log '" + visitorLog + "': " + reason);
    };
    if (!cursor.LoadFile(visitorLog))
        throw refuse(cursor.GetParseError());
    const pugi::xml_node root = cursor.Document()->child("dataroot");
    if (!root)
        throw refuse("it has no dataroot element");
    // A missing attribute reads as an empty value, so it is refused like a malformed one.
    const auto number = [&](const pugi::xml_node& node, const char* name) {
        const std::optional<std::int64_t> value = WholeNumber(node.attribute(name).value());
        if (!value)
            throw refuse(std::string("its ") + name + " is not a whole number");
        return *value;
    };
    m_nTotalVisits = number(root, "totalvisitors");
    m_nTotalPages = number(root, "totalpages");
    m_nTotalKB = number(root, "totalKB");
    CLogRecord record;
    for (const pugi::xml_node& element : root.children("visitor")) {
        // A visitor without a host attribute is added under an empty host.
        const std::size_t n = m_visitors.AddVisitor(element.attribute("host").value());
        CVisitorStore::Visitor& visitor = m_visitors[n];
        visitor.visits = number(element, "visits");
        visitor.pages = number(element, "pages");
        visitor.bytes = number(element, "bytes");
        for (const pugi::xml_node& visit : element.child("visits").children("visit")) {
            // Cleared each visit so that no field of one visit carries into the next.
            record.Clear();
            record.m_strDate = visit.attribute("date").value();
            record.m_strMethod = visit.child_value("cmd");
            record.m_strRequest = visit.child_value("request");
            record.m_strHttpVer = visit.child_value("httpver");
            // A missing or malformed httpcode becomes 0 rather than refusing the log, unlike the
            // counts above.
            record.m_nStatus =
                static_cast<std::int32_t>(WholeNumber(visit.child_value("httpcode")).value_or(0));
            record.m_strReferrer = visit.child_value("referrer");
            record.m_strAgent = visit.child_value("agent");
            m_visitors.AddVisit(n, record);
        }
    }
}
