#pragma once

#include <string>
#include <string_view>
#include <vector>

// A path field may hold several file names, joined by "; ". A name that contains "; ", or that
// starts with a double quote, is written in double quotes, with each quote inside it doubled:
//   /var/log/access.log.1; "/srv/a; b.log"; "/tmp/""quoted"".log"
// Splitting reads that back. Empty names are left out; a quote that is never closed is read as
// part of a plain name.
std::string JoinFileNames(const std::vector<std::string>& names);
std::vector<std::string> SplitFileNames(std::string_view field);
