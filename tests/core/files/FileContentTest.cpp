// A visitor log read through a mapping, and cut short by another program while it is read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "TestFiles.h"
#include "files/FileContent.h"

namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

} // namespace

// The bytes that went are read as zeros instead of ending the process, and the reader is told,
// also when the cut loses no page and leaves zeros only past the new end of its last page.
TEST(FileContent, AFileCutShortWhileMappedIsToldNotFatal) {
    const struct {
        const char* name;
        std::size_t size;
        std::optional<std::size_t> cutTo; // nothing: left whole
    } cases[] = {
        {"left whole", 3 * kPage, std::nullopt},
        {"cut to its first page", 3 * kPage, 100},
        {"cut inside its last page", 3 * kPage - 10, 3 * kPage - 100},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        const std::string content(test.size, 'a');
        WriteBytes(dir.File("visitors.xml"), content);
        CFileContent file;
        ASSERT_FALSE(file.Open(dir.File("visitors.xml").string()));
        if (test.cutTo) {
            ASSERT_EQ(::truncate(dir.File("visitors.xml").c_str(), static_cast<off_t>(*test.cutTo)),
                      0);
        }

        const std::string_view text = file.Text();
        ASSERT_EQ(text.size(), content.size());
        const auto letters = static_cast<std::size_t>(std::count(text.begin(), text.end(), 'a'));
        EXPECT_EQ(file.CutShort(), test.cutTo.has_value());
        if (test.cutTo) {
            EXPECT_GE(letters, *test.cutTo);
            EXPECT_LT(letters, content.size());
        } else {
            EXPECT_EQ(letters, content.size());
        }
    }
}
