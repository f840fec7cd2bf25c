/*
 * Tests for WriteFileAtomically, driven through a helper that streams one string into the writer
 * callback: an empty result means success, and a string carries the system's reason. The cases
 * check four things. A regular file's content and permission bits are replaced with no stray file
 * left beside it. Symbolic links stay links while their targets, even ones that do not exist yet,
 * get the content. Failures report the errno text and leave the folder as it was. Character
 * devices are written in place, not renamed over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestFiles.h"
#include "xml/AtomicFileWriter.h"

namespace {

// The callback passes the whole of text to the pugixml writer in a single write call.
std::optional<std::string> WriteText(const std::filesystem::path& path, const std::string& text) {
    return WriteFileAtomically(path.string(),
                               [&](pugi::xml_writer& w) { w.write(text.data(), text.size()); });
}

} // namespace

TEST(AtomicFileWriter, ReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const auto path = dir.File("out.xml");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    // An empty optional is success, so EXPECT_FALSE asserts that no reason came back.
    EXPECT_FALSE(WriteText(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Only the permission bits are compared, so the file-type bits of st_mode do not matter; the
    // 0640 set before the write must survive the replacement.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Exactly one entry, out.xml itself, shows that no temporary sibling was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(AtomicFileWriter, SymbolicLinkStaysAndItsTargetIsReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/out.xml"), "old");
    std::filesystem::create_symlink("real/out.xml", dir.File("link.xml"));
    // The target real/new.xml does not exist yet, so the write must create it through the link
    // rather than replace the link.
    std::filesystem::create_symlink("real/new.xml", dir.File("dangling.xml"));
    EXPECT_FALSE(WriteText(dir.File("link.xml"), "new"));
    EXPECT_FALSE(WriteText(dir.File("dangling.xml"), "fresh"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.xml")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.xml")));
    EXPECT_EQ(ReadBytes(dir.File("real/out.xml")), "new");
    EXPECT_EQ(ReadBytes(dir.File("real/new.xml")), "fresh");
}

TEST(AtomicFileWriter, FailuresGiveTheSystemReasonAndLeaveNothing) {
    TempDir dir;
    WriteBytes(dir.File("file"), "x");
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    // /dev/full opens but every write to it fails with ENOSPC, so that case fails during writing,
    // not while opening.
    const Case cases[] = {
        {dir.File("no-such-folder/out.xml"), "No such file or directory"},
        {dir.File("file/out.xml"), "Not a directory"},
        {dir.Path(), "Is a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path.string());
        EXPECT_EQ(WriteText(test.path, "content"), std::optional<std::string>(test.reason));
    }
    // Only "file" remains, so none of the failed writes left a temporary file in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "never renamed over";
}

TEST(AtomicFileWriter, DeviceIsWrittenInPlace) {
    // Writing to /dev/null must succeed, and the node must still be a character device afterwards.
    EXPECT_FALSE(WriteText("/dev/null", "discarded"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}
