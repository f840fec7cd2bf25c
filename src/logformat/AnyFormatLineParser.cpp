/*
 * Chooses the parser once, from the format; when both optionals stay empty, the Combined reader is
 * used.
 */
#include "logformat/AnyFormatLineParser.h"

CAnyFormatLineParser::CAnyFormatLineParser(const CLogFormat& format) {
    if (format.IsW3c())
        m_w3c.emplace();
    else if (!format.IsCombined())
        m_fields.emplace(format);
}
