/*
 * Refuses a named pipe before reading, since lines read here could not be read again for the
 * conversion. Otherwise it feeds lines from a reader of its own into CDetectionLines until the log
 * ends or Add wants no more, and detects from those.
 */
#include "convert/LogFormatDetection.h"

#include <sys/stat.h>

#include "convert/ConvertError.h"
#include "convert/LogLineReader.h"

DetectedFormat DetectFormatOfLog(const std::string& log, std::string_view pipeAdvice) {
    struct stat status {};
    if (::stat(log.c_str(), &status) == 0 && S_ISFIFO(status.st_mode))
        throw CConvertError("cannot tell the format of access log '" + log +
                            "': it is a named pipe, which is read once only; " +
                            std::string(pipeAdvice));
    CDetectionLines lines;
    CLogLineReader reader(log);
    std::string_view line;
    while (reader.ReadLine(line) && lines.Add(line)) {
    }
    return DetectLogFormat(lines.Lines());
}
