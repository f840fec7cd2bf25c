#include "cli/ConvertCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

#include "cli/CliMessages.h"
#include "cli/CliOwner.h"
#include "cli/SkippedLinesFile.h"
#include "cli/SkippedLinesNote.h"
#include "convert/LogFormatDetection.h"
#include "convert/OutputPathCheck.h"
#include "convert/RotatedLogs.h"

namespace {

constexpr const char* kVisitorLogName = "VISITOR_LOG";

// CLI11 gives every file to the list of access logs, however many follow it, so the visitor log
// is taken off the list's end after parsing. Its positional is there for the help alone, which
// must still show it as the required last file.
class ConvertHelpFormatter final : public CLI::Formatter {
public:
    std::string make_option_usage(const CLI::Option* option) const override {
        if (option->get_name() == kVisitorLogName)
            return kVisitorLogName;
        return CLI::Formatter::make_option_usage(option);
    }
};

// True when the visitor log goes where standard output goes (/dev/stdout, or the same file).
bool IsStandardOutput(const std::string& path) {
    struct stat out {
    }, target{};
    return ::fstat(STDOUT_FILENO, &out) == 0 && ::stat(path.c_str(), &target) == 0 &&
           out.st_dev == target.st_dev && out.st_ino == target.st_ino;
}

// "30" as 30; nothing for zero, a sign, blanks, a fraction or a number past 64 bits.
std::optional<std::int64_t> PositiveWholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// The visit rule in words, for a conversion that does not use the default one.
std::string IdleRuleText(std::int64_t minutes) {
    return "a visit ends after " + std::to_string(minutes) +
           (minutes == 1 ? " minute" : " minutes") + " without a request from that host";
}

// "'a'", "'a' or 'b'", "'a', 'b' or 'c'", with conjunction between the last two.
std::string QuotedList(const std::vector<std::string>& names, std::string_view conjunction) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += i + 1 == names.size() ? " " + std::string(conjunction) + " " : ", ";
        list += "'" + names[i] + "'";
    }
    return list;
}

// The warning for a log that starts before the one read just before it ends, with a hint at
// --rotated when that would read the logs in another order.
std::string OverlapWarning(const LogOrderOverlap& overlap,
                           const std::vector<std::string>& accessLogs) {
    std::string warning = "warning: '" + accessLogs[overlap.log] + "' is read after '" +
                          accessLogs[overlap.log - 1] + "' but starts before it ends (" +
                          overlap.firstDate + " is earlier than " + overlap.previousLastDate + ")";
    if (OldestFirstIfRotatedSet(accessLogs) != accessLogs)
        warning += "; if they are one rotated set, --rotated reads them oldest first";
    return warning;
}

// The format of --log-format auto, told on standard error ("tallyvane-cli: log format:
// vhost_combined (detected from 1,000 lines)").
CLogFormat DetectedLogFormat(const std::string& log) {
    const DetectedFormat detected = DetectFormatOfLog(log, "name its format with --log-format");
    const std::string counted =
        WithThousandsSeparators(detected.logLines) + (detected.logLines == 1 ? " line" : " lines");
    PrintMessage("log format: " + detected.name +
                 (detected.accepted > 0
                      ? " (detected from " + counted + ")"
                      : " (no known format reads any of the first " + counted + ")"));
    return std::get<CLogFormat>(CompileLogFormat(detected.name));
}

// What an update read: "update: went on at byte 12,345 of 'access.log.1' and read 1,234 new
// lines", or that it started the visitor log.
std::string UpdateText(const CLogConverter& converter, const std::vector<std::string>& logs) {
    const std::string lines = WithThousandsSeparators(converter.LinesRead()) +
                              (converter.LinesRead() == 1 ? " new line" : " new lines");
    const std::optional<UpdateStart>& start = converter.LastUpdateStart();
    if (!start)
        return "update: read " + lines + " into a new visitor log, which keeps where it stopped";
    return "update: went on at byte " + WithThousandsSeparators(start->position.offset) + " of '" +
           logs[start->log] + "' and read " + lines;
}

// The skipped-lines note's advice, when the lines look like another format than the default.
std::string FormatAdviceText(const CFormatAdvice& advice, std::int64_t linesRead) {
    const std::optional<std::string> likely = advice.LikelyFormat(linesRead);
    return likely ? "these lines look like " + *likely + "; try --log-format " + *likely : "";
}

int Convert(const ConvertRequest& request) {
    const std::vector<std::string>& accessLogs = request.accessLogs;
    const std::string& visitorLog = request.visitorLog;
    const bool showProgress = !request.quiet && ::isatty(STDERR_FILENO);
    std::optional<CSkippedLinesFile> skippedLinesFile;
    CCliOwner owner(visitorLog, request.localTime, showProgress, request.force);
    CLogConverter converter(owner);
    ConvertOptions options = request.options;
    // Only the combined format is second-guessed, being the default: a format string is meant,
    // and detection has chosen from all the others already.
    const bool advisesFormat = !request.detectFormat && options.logFormat.IsCombined();
    CFormatAdvice formatAdvice;
    try {
        // Everything that would make the save fail is told before the work, not after it.
        RefuseUnusableOutput(accessLogs, visitorLog);
        if (!request.force)
            RefuseToReplaceNonVisitorLog(visitorLog);
        if (request.rejectsPath) {
            skippedLinesFile.emplace(*request.rejectsPath, accessLogs, visitorLog, request.force);
            owner.ListSkippedLinesIn(&*skippedLinesFile);
        }
        if (request.detectFormat)
            options.logFormat = DetectedLogFormat(accessLogs.front());
        else if (advisesFormat)
            owner.AdviseFormatWith(&formatAdvice);
        if (request.update)
            converter.UpdateVisitorLog(accessLogs, options, visitorLog);
        else
            converter.ConvertLogToXml(accessLogs, options);
    } catch (const std::exception& error) {
        if (showProgress)
            std::cerr << "\r\033[K";
        if (IsOutOfMemory(error))
            throw;
        return Fail(error.what());
    }
    if (const std::optional<std::string>& failure = owner.SaveError())
        return Fail(*failure);
    if (skippedLinesFile)
        if (const std::optional<std::string> failure = skippedLinesFile->Save())
            return Fail(*failure);
    if (request.update)
        PrintMessage(UpdateText(converter, accessLogs));
    if (request.options.idleMinutes)
        PrintMessage(IdleRuleText(*request.options.idleMinutes));
    for (const LogOrderOverlap& overlap : converter.OverlappingLogs())
        PrintMessage(OverlapWarning(overlap, accessLogs));
    if (converter.LinesRead() > 0 && converter.AcceptedLines() == 0)
        PrintMessage("warning: no line of " + QuotedList(accessLogs, "or") +
                     " is an access-log line");
    for (const std::string& note :
         LineSelectionNotes(converter.Selection(), request.options.selection))
        PrintMessage(note);
    if (const std::string note = SkippedLinesNote(
            converter.SkippedLines(), converter.LinesRead(), accessLogs, request.rejectsPath,
            FormatAdviceText(formatAdvice, converter.LinesRead()));
        !note.empty())
        PrintMessage(note);
    // With the visitor log on standard output, the totals must not end up inside it.
    (IsStandardOutput(visitorLog) ? std::cerr : std::cout) << owner.TotalsText();
    return FinishOutput();
}

} // namespace

CConvertCommand::CConvertCommand(CLI::App& app) {
    CLI::App& command =
        AddTo(app, "convert",
              "Convert the access logs ACCESS_LOG..., read in the order given as one log, into "
              "the visitor log VISITOR_LOG and print its totals");
    command.formatter(std::make_shared<ConvertHelpFormatter>());
    m_localTimeOption = command.add_flag(
        "--local-time", m_localTimeForm,
        "Write visit dates in this computer's standard time instead of the log's; "
        "--local-time=dst with the offset in force at each date, daylight saving included");
    command.add_flag("--quiet", m_request.quiet, "Draw no progress bar");
    command.add_flag("--force", m_request.force,
                     "Replace VISITOR_LOG even when it is a file that is not a visitor log, "
                     "and the --rejects FILE when it is not a list of skipped lines");
    m_idleOption = command.add_option(
        "--idle-minutes", m_idleMinutes,
        "End a visit after N minutes without a request from its host, instead of when the host "
        "changes from the previous line");
    m_idleOption->type_name("N");
    m_rejectsOption = command.add_option(
        "--rejects", m_rejectsPath,
        "Write every skipped line to FILE: line number, reason and text, separated by tabs; "
        "with several ACCESS_LOGs, the log's name first");
    m_rejectsOption->type_name("FILE");
    m_logFormatOption = command.add_option(
        "--log-format", m_logFormat,
        "Read the ACCESS_LOGs in FORMAT: combined (the default), common, vhost_common, "
        "vhost_combined, w3c (W3C extended, as IIS writes it), apache:'LOGFORMAT' with an "
        "Apache LogFormat string, nginx:'LOG_FORMAT' with an nginx log_format string, or auto: "
        "the known format that reads the most of the first 1,000 lines of the first log");
    m_logFormatOption->type_name("FORMAT");
    m_selection.AddTo(command);
    command.add_flag("--update", m_request.update,
                     "Go on from VISITOR_LOG: keep its visitors and add only the lines it has not "
                     "read, across rotations, and keep where the reading stopped in it; without "
                     "VISITOR_LOG, convert and start keeping it");
    command.add_flag("--rotated", m_rotated,
                     "Read the ACCESS_LOGs as one rotated set, oldest first (access.log.2.gz, "
                     "access.log.1, access.log), in whatever order they are given");
    command.add_option("ACCESS_LOG", m_files, "Access logs to read, as one log")->required();
    command.add_option(kVisitorLogName, m_request.visitorLog,
                       "Visitor log to write (replaced whole): the last file named");
}

std::optional<std::string> CConvertCommand::ReadRequest() {
    if (m_files.size() < 2)
        return std::string(kVisitorLogName) + " is required";
    m_request.visitorLog = m_files.back();
    m_request.accessLogs.assign(m_files.begin(), m_files.end() - 1);
    if (m_rejectsOption->count() > 0)
        m_request.rejectsPath = m_rejectsPath;
    if (m_localTimeOption->count() > 0) {
        // A flag given bare reads as "true".
        if (m_localTimeForm != "true" && m_localTimeForm != "dst")
            return "--local-time takes no value or 'dst', not '" + m_localTimeForm + "'";
        m_request.localTime = true;
        m_request.options.localTimeWithDaylightSaving = m_localTimeForm == "dst";
    }
    m_request.detectFormat = m_logFormatOption->count() > 0 && m_logFormat == "auto";
    if (m_logFormatOption->count() > 0 && !m_request.detectFormat) {
        auto format = CompileLogFormat(m_logFormat, m_selection.HostFromGiven());
        if (const std::string* error = std::get_if<std::string>(&format))
            return "--log-format: " + *error;
        m_request.options.logFormat = std::move(std::get<CLogFormat>(format));
    }
    if (auto selectionError = m_selection.Read(m_request.options))
        return selectionError;
    if (m_idleOption->count() > 0) {
        m_request.options.idleMinutes = PositiveWholeNumber(m_idleMinutes);
        if (!m_request.options.idleMinutes)
            return "--idle-minutes takes a positive whole number of minutes, not '" +
                   m_idleMinutes + "'";
    }
    return std::nullopt;
}

int CConvertCommand::Run() {
    if (const std::optional<std::string> usageError = ReadRequest())
        return FailUsage(*usageError);
    if (m_rotated) {
        RotatedSetOrder order = OrderRotatedSet(m_request.accessLogs);
        if (!order.strays.empty())
            return Fail(order.StraysText());
        m_request.accessLogs = std::move(order.oldestFirst);
    }
    return Convert(m_request);
}

std::string CConvertCommand::OutOfMemoryText() const {
    const std::vector<std::string>& logs = m_request.accessLogs;
    return (logs.size() == 1 ? "cannot convert access log " : "cannot convert access logs ") +
           QuotedList(logs, "and") + ": not enough memory";
}
