#pragma once

#include <string>
#include <vector>

// The logs of one rotated set in the order they were written, or the names that keep them from
// being one set.
struct RotatedSetOrder {
    std::string setName;                  // the file name the set shares: "access.log"
    std::vector<std::string> oldestFirst; // every name, oldest first; empty when there are strays
    std::vector<std::string> strays;      // names outside the set or repeating a number, as given

    // One sentence listing the strays, for the user.
    std::string StraysText() const;
};

// Puts the names of one rotated set oldest first: access.log.10.gz, ..., access.log.2.gz,
// access.log.1, access.log. A member's file name is the set's name, or the set's name, a dot and
// a rotation number, then on those with a number optionally .gz, .xz, .bz2 or .zst; numbers
// compare as numbers, and each may be given once. Folders play no part, so logs moved aside into
// another folder at rotation still belong. The set's name is the one that the most names fit,
// the earliest on a tie.
RotatedSetOrder OrderRotatedSet(const std::vector<std::string>& names);

// The names oldest first when they are one rotated set of more than one log, with no stray;
// else as given. This is the order in which a list of logs chosen together is best read.
std::vector<std::string> OldestFirstIfRotatedSet(const std::vector<std::string>& names);
