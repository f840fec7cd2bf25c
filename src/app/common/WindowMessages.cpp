/*
 * Turns core failure texts into window sentences by searching for each given path in the core's
 * "KIND 'P'" form, rewriting the first match, then fixing the first letter and the final stop.
 */
#include "app/common/WindowMessages.h"

#include <string>

#include "dialogkit/TextConversion.h"

namespace {

constexpr std::string_view kOpeningQuote = "\u201C";
constexpr std::string_view kClosingQuote = "\u201D";
constexpr std::string_view kFileKinds[] = {"access log", "visitor log", "CSV file", "report"};

std::string Sentence(std::string text) {
    // Only an ASCII lowercase first byte is raised; text starting with a digit or a multibyte
    // letter keeps it.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    // Text already ending in '.', '!' or '?' keeps its end; empty text becomes ".".
    if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?'))
        text += '.';
    return text;
}

// "… KIND 'P'…" becomes "… the KIND “P”…"; false when the text names no such file.
bool QuoteNamed(std::string& text, std::string_view kind, std::string_view path) {
    const std::string named = std::string(kind) + " '" + std::string(path) + "'";
    const std::size_t at = text.find(named);
    if (at == std::string::npos)
        return false;
    // Only the first occurrence is rewritten.
    text.replace(at, named.size(),
                 "the " + std::string(kind) + " " + std::string(kOpeningQuote) + std::string(path) +
                     std::string(kClosingQuote));
    return true;
}

void QuoteFile(std::string& text, std::string_view path) {
    for (const std::string_view kind : kFileKinds) {
        // The first kind that matches ends the search, so a path is quoted once.
        if (QuoteNamed(text, kind, path))
            break;
    }
    // A reason may name the folder the file is in.
    for (std::size_t slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        // Tried from the nearest folder outwards: for /var/log/a.log, "folder '/var/log'" and then
        // "folder '/var'"; the root alone is never tried.
        if (QuoteNamed(text, "folder", path.substr(0, slash)))
            break;
    }
}

} // namespace

QString WindowSentence(std::string_view message, const std::vector<std::string>& paths) {
    std::string text(message);
    for (const std::string& path : paths)
        QuoteFile(text, path);
    return ToQString(Sentence(std::move(text)));
}

QString CannotLoadVisitorLogSentence(std::string_view path, std::string_view reason) {
    return ToQString(Sentence("Cannot load the visitor log " + std::string(kOpeningQuote) +
                              std::string(path) + std::string(kClosingQuote) + ": " +
                              std::string(reason)));
}
