#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// The window's form of a failure the core words for a terminal ("cannot open access log
// 'P': R"): a sentence with the file in typographic quotes, "Cannot open the access log “P”: R.".
// paths are the files the failure can be about; each one the text names is quoted, and so is
// a folder of theirs that it names. A text of another form gets a capital first letter and a
// full stop.
QString WindowSentence(std::string_view message, const std::vector<std::string>& paths);

// "Cannot load the visitor log “P”: R." for a visitor log that Analize cannot show.
QString CannotLoadVisitorLogSentence(std::string_view path, std::string_view reason);
