/*
 * Samples the first lines of an access log, picks the known format that reads the most of them,
 * reports the choice on standard error and compiles that format for the conversion.
 */
#include "cli/LogFormatDetection.h"

#include <sys/stat.h>

#include "cli/CliMessages.h"
#include "cli/SkippedLinesNote.h"
#include "convert/ConvertError.h"
#include "convert/LogLineReader.h"
#include "logformat/FormatDetection.h"

CLogFormat DetectLogFormatOf(const std::string& log) {
    struct stat status {};
    // A named pipe is refused before any read, since the sample would use up lines the conversion
    // then could not read.
    if (::stat(log.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
        throw CConvertError("cannot tell the format of access log '" + log +
                            "': it is a named pipe, which is read once only; name its format "
                            "with --log-format");
    CDetectionLines lines;
    CLogLineReader reader(log);
    std::string_view line;
    // Reads until the log ends or CDetectionLines takes no more, which bounds the sample.
    while (reader.ReadLine(line) && lines.Add(line)) {
    }
    const DetectedFormat detected = DetectLogFormat(lines.Lines());
    const std::string counted =
        WithThousandsSeparators(detected.logLines) + (detected.logLines == 1 ? " line" : " lines");
    PrintMessage("log format: " + detected.name +
                 (detected.accepted > 0
                      ? " (detected from " + counted + ")"
                      : " (no known format reads any of the first " + counted + ")"));
    return std::get<CLogFormat>(CompileLogFormat(detected.name));
}
