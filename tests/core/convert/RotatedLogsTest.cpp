#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/RotatedLogs.h"

namespace {

using Names = std::vector<std::string>;

struct RotatedCase {
    const char* what;
    Names given;
    Names oldestFirst;
    Names strays;
};

const RotatedCase kRotatedCases[] = {
    {"plain order",
     {"access.log", "access.log.1", "access.log.2.gz"},
     {"access.log.2.gz", "access.log.1", "access.log"},
     {}},
    {"numbers past 9 compare as numbers",
     {"access.log.2.gz", "access.log.10.gz", "access.log", "access.log.9.gz", "access.log.1",
      "access.log.11.gz"},
     {"access.log.11.gz", "access.log.10.gz", "access.log.9.gz", "access.log.2.gz", "access.log.1",
      "access.log"},
     {}},
    {"mixed compression",
     {"a.log.3.xz", "a.log", "a.log.2.bz2", "a.log.4.zst", "a.log.1.gz"},
     {"a.log.4.zst", "a.log.3.xz", "a.log.2.bz2", "a.log.1.gz", "a.log"},
     {}},
    {"rotations only, the current log left out",
     {"access.log.1", "access.log.2"},
     {"access.log.2", "access.log.1"},
     {}},
    {"a rotation 0 is newer than 1",
     {"access.log.1", "access.log", "access.log.0"},
     {"access.log.1", "access.log.0", "access.log"},
     {}},
    {"a single file", {"access.log"}, {"access.log"}, {}},
    {"a single rotation", {"access.log.3.gz"}, {"access.log.3.gz"}, {}},
    {"nothing", {}, {}, {}},
    {"a set name ending in digits", {"site.2024", "site.2024.1"}, {"site.2024.1", "site.2024"}, {}},
    {"paths with folders",
     {"/var/log/apache2/access.log", "/var/log/apache2/access.log.2.gz",
      "/var/log/apache2/access.log.1"},
     {"/var/log/apache2/access.log.2.gz", "/var/log/apache2/access.log.1",
      "/var/log/apache2/access.log"},
     {}},
    {"folders with dots, and rotations moved to another folder",
     {"v1.2/access.log", "v1.2/old/access.log.1", "../old/access.log.2.gz"},
     {"../old/access.log.2.gz", "v1.2/old/access.log.1", "v1.2/access.log"},
     {}},

    {"a foreign name", {"access.log", "access.log.1", "error.log"}, {}, {"error.log"}},
    {"names outside the pattern",
     {"access.log.gz", "access.log", "access.log.1.tar", "access.log-20240101", "access.log.x",
      "access.log.1", "access.log.1.gz.2", "access.log.99999999999999999999"},
     {},
     {"access.log.gz", "access.log.1.tar", "access.log-20240101", "access.log.x",
      "access.log.1.gz.2", "access.log.99999999999999999999"}},
    {"two sets: the one given first wins a tie",
     {"a.log.1", "b.log.1", "a.log", "b.log"},
     {},
     {"b.log.1", "b.log"}},
    {"two sets: the larger wins", {"b.log", "a.log.2", "a.log.1", "a.log"}, {}, {"b.log"}},
    {"one file twice",
     {"access.log", "access.log.1", "access.log"},
     {},
     {"access.log", "access.log"}},
    {"one number twice",
     {"access.log.1", "access.log", "access.log.1.gz", "access.log.2"},
     {},
     {"access.log.1", "access.log.1.gz"}},
    {"one number written two ways",
     {"access.log.01", "access.log.1"},
     {},
     {"access.log.01", "access.log.1"}},
    {"the current log in two folders",
     {"a/access.log", "b/access.log", "a/access.log.1"},
     {},
     {"a/access.log", "b/access.log"}},
    {"no file name", {"logs/", "access.log"}, {}, {"logs/"}},
};

} // namespace

TEST(OrderRotatedSet, PutsOneSetOldestFirstOrNamesTheStrays) {
    for (const RotatedCase& test : kRotatedCases) {
        SCOPED_TRACE(test.what);
        const RotatedSetOrder order = OrderRotatedSet(test.given);
        EXPECT_EQ(order.oldestFirst, test.oldestFirst);
        EXPECT_EQ(order.strays, test.strays);
    }
}

TEST(OrderRotatedSet, StraysTextListsEveryStrayInOneSentence) {
    const struct {
        Names given;
        const char* text;
    } cases[] = {
        {{"access.log", "error.log"},
         "'error.log' does not fit one rotated set of 'access.log', whose logs are access.log, "
         "access.log.N and access.log.N.gz (or .xz, .bz2, .zst), each number given once"},
        {{"logs/access.log.1", "x", "logs/access.log.1.gz", "logs/access.log"},
         "'logs/access.log.1', 'x' and 'logs/access.log.1.gz' do not fit one rotated set of "
         "'access.log', whose logs are access.log, access.log.N and access.log.N.gz (or .xz, "
         ".bz2, .zst), each number given once"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(OrderRotatedSet(test.given).StraysText(), test.text);
    }
}

// Logs chosen together are listed oldest first only when they are, without doubt, one set.
TEST(OldestFirstIfRotatedSet, ReordersOnlyOneWholeSet) {
    const struct {
        const char* what;
        Names chosen;
        Names listed;
    } cases[] = {
        {"a plain set", {"/l/access.log", "/l/access.log.1"}, {"/l/access.log.1", "/l/access.log"}},
        {"a set with compressed rotations",
         {"/l/access.log", "/l/access.log.1", "/l/access.log.2.gz", "/l/access.log.10.xz"},
         {"/l/access.log.10.xz", "/l/access.log.2.gz", "/l/access.log.1", "/l/access.log"}},
        {"a set with a stray stays as chosen",
         {"/l/access.log", "/l/error.log", "/l/access.log.1"},
         {"/l/access.log", "/l/error.log", "/l/access.log.1"}},
        {"names that form no set stay as chosen",
         {"/l/b.log", "/l/a.log", "/l/c.txt"},
         {"/l/b.log", "/l/a.log", "/l/c.txt"}},
        {"a single name", {"/l/access.log.3.gz"}, {"/l/access.log.3.gz"}},
        {"nothing", {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(OldestFirstIfRotatedSet(test.chosen), test.listed);
    }
}
