// A visitor log read through a mapping, and cut short by another program while it is read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "TestFiles.h"
#include "xml/FileContent.h"

namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

} // namespace

// The bytes that went are read as zeros instead of ending the process, and the reader is told.
TEST(FileContent, AFileCutShortWhileMappedIsToldNotFatal) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "left whole");
        TempDir dir;
        const std::string content(3 * kPage, 'a');
        WriteBytes(dir.File("visitors.xml"), content);
        CFileContent file;
        ASSERT_FALSE(file.Open(dir.File("visitors.xml").string()));
        if (cut) {
            ASSERT_EQ(::truncate(dir.File("visitors.xml").c_str(), 100), 0);
        }

        const std::string_view text = file.Text();
        ASSERT_EQ(text.size(), content.size());
        const auto letters = static_cast<std::size_t>(std::count(text.begin(), text.end(), 'a'));
        EXPECT_EQ(file.CutShort(), cut);
        if (cut) {
            EXPECT_GE(letters, 100u);
            EXPECT_LT(letters, content.size());
        } else {
            EXPECT_EQ(letters, content.size());
        }
    }
}
