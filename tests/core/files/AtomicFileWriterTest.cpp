/*
 * Checks that WriteFileAtomically replaces a file's content whole, through a hidden temporary file
 * in the same folder, and that CheckFileWritable gives the same verdict before any write. A write
 * returns no value on success, or the system's reason text, with the folder named when the folder
 * is the cause. An existing file keeps its mode, owner, group, extended attributes and ACL.
 * Symbolic links are followed, while devices, pipes and descriptor links are written in place. A
 * hard-linked file is split off from its other name, and no temporary file is left after a failure
 * or a signal.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "files/AtomicFileWriter.h"

namespace {

// Returns no value when the save worked, otherwise the failure's reason; the callback writes the
// whole text to the sink in one call.
std::optional<std::string> WriteText(const std::filesystem::path& path, const std::string& text) {
    return WriteFileAtomically(path.string(), [&](IByteSink& sink) { sink.Write(text); });
}

} // namespace

// The folder must hold exactly one entry afterwards, so no temporary file is left beside the
// target.
TEST(AtomicFileWriter, ReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const auto path = dir.File("out.xml");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    EXPECT_FALSE(WriteText(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// The dangling link's relative target is resolved from the link's folder and created there as
// real/new.xml, while both links stay links.
TEST(AtomicFileWriter, SymbolicLinkStaysAndItsTargetIsReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/out.xml"), "old");
    std::filesystem::create_symlink("real/out.xml", dir.File("link.xml"));
    std::filesystem::create_symlink("real/new.xml", dir.File("dangling.xml"));
    EXPECT_FALSE(WriteText(dir.File("link.xml"), "new"));
    EXPECT_FALSE(WriteText(dir.File("dangling.xml"), "fresh"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.xml")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.xml")));
    EXPECT_EQ(ReadBytes(dir.File("real/out.xml")), "new");
    EXPECT_EQ(ReadBytes(dir.File("real/new.xml")), "fresh");
}

// After all the failing cases the folder still holds only the file made above, so a failed write
// leaves no temporary file behind.
TEST(AtomicFileWriter, FailuresGiveTheSystemReasonAndLeaveNothing) {
    TempDir dir;
    WriteBytes(dir.File("file"), "x");
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    const Case cases[] = {
        {dir.File("no-such-folder/out.xml"),
         "folder '" + dir.File("no-such-folder").string() + "': No such file or directory"},
        {dir.File("file/out.xml"), "folder '" + dir.File("file").string() + "': Not a directory"},
        {dir.Path(), "Is a directory"},
        {"/dev/full", "No space left on device"},
        // A file root may write in a folder that takes no new file: the failing step is named,
        // or "No such file or directory" would seem to say the file is not there. Others may
        // not write the file at all.
        {"/proc/version", ::geteuid() == 0
                              ? "cannot create a temporary file in folder '/proc': No such file or "
                                "directory"
                              : "Permission denied"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path.string());
        EXPECT_EQ(WriteText(test.path, "content"), std::optional<std::string>(test.reason));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
    // /dev/full fails while it is written in place; had it been renamed over, it would be a
    // regular file now.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "never renamed over";
}

TEST(AtomicFileWriter, DeviceIsWrittenInPlace) {
    EXPECT_FALSE(WriteText("/dev/null", "discarded"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

namespace {

// The temporary files are the only entries whose names start with a dot, so this list shows
// whether any is present.
std::vector<std::string> HiddenFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// A failing stat is reported as a test failure, and the zeroed structure is returned anyway.
struct stat StatOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Runs check in a child process as the unprivileged user "nobody" (or as this user when it is
// not root) and returns what it returned, 0 to 255.
template <typename Check> int RunUnprivileged(Check check) {
    // As root the child drops its supplementary groups, then its group, then its user, in that
    // order, because after setuid it could no longer change groups; 255 means the drop failed and
    // 254 means the child did not exit normally.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

} // namespace

TEST(AtomicFileWriter, TheTemporaryFileIsNeverOpenToOthers) {
    // The mode the temporary file has while the content is written: at most the old file's,
    // and never more than owner-only before that mode is known.
    struct Case {
        const char* name;
        std::optional<mode_t> oldMode;
        mode_t expected;
    };
    // umask has no call that only reads it, so it is set to 0 and restored; with a umask of 022,
    // fresh is 0644.
    const mode_t fresh = 0666 & ~[] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    const Case cases[] = {
        {"private", 0600, 0600},  {"group", 0640, 0640},        {"everyone", 0644, 0644},
        {"setgid", 02750, 02750}, {"new", std::nullopt, fresh},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        const auto path = dir.File("visitors.xml");
        if (test.oldMode) {
            WriteBytes(path, "old");
            ::chmod(path.c_str(), *test.oldMode);
        }
        std::vector<mode_t> modesWhileWriting;
        // While the content is written exactly one hidden file must exist, with the expected mode,
        // special bits included, as in 02750.
        const auto failure = WriteFileAtomically(path.string(), [&](IByteSink& sink) {
            for (const std::string& name : HiddenFiles(dir.Path()))
                modesWhileWriting.push_back(StatOf(dir.File(name)).st_mode & 07777);
            sink.Write("new");
        });
        EXPECT_FALSE(failure);
        EXPECT_EQ(modesWhileWriting, std::vector<mode_t>{test.expected});
        EXPECT_EQ(StatOf(path).st_mode & 07777, test.expected);
        EXPECT_EQ(ReadBytes(path), "new");
    }
}

TEST(AtomicFileWriter, ANewFileFollowsTheFoldersDefaultAcl) {
    // A shared folder's default ACL, not the umask, decides what the group may do with a new file.
    TempDir dir;
    // A default ACL of rw for the group makes a new file 0664 even under a stricter umask; the
    // test is skipped where setfacl fails.
    if (std::system(
            ("setfacl -d -m u::rw,g::rw,o::r " + dir.Path().string() + " 2>/dev/null").c_str()) !=
        0)
        GTEST_SKIP() << "no ACLs here";
    const auto path = dir.File("new.xml");
    ASSERT_FALSE(WriteText(path, "new"));
    EXPECT_EQ(StatOf(path).st_mode & 0777, 0664u);
}

TEST(AtomicFileWriter, ReplacementKeepsOwnerGroupAndExtendedAttributes) {
    TempDir dir;
    const auto path = dir.File("shared.xml");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0660);
    const bool root = ::geteuid() == 0;
    // As root, another owner and group can be kept; otherwise the group of this user.
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    const char value[] = "kept";
    // The value is stored as 4 bytes without a terminator, so the 8-byte buffer below is zeroed
    // for the string compare.
    const bool userAttributes = ::setxattr(path.c_str(), "user.tallyvane", value, 4, 0) == 0;
    const bool acls =
        std::system(("setfacl -m u:65534:r " + path.string() + " 2>/dev/null").c_str()) == 0;

    ASSERT_FALSE(WriteText(path, "new"));

    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(ReadBytes(path), "new");
    if (userAttributes) {
        char read[8] = {};
        EXPECT_EQ(::getxattr(path.c_str(), "user.tallyvane", read, sizeof read), 4);
        EXPECT_STREQ(read, "kept");
    }
    if (acls) {
        EXPECT_GT(::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0), 0)
            << "the access ACL is kept";
    }
    EXPECT_EQ(st.st_mode & 07777, 0660u) << "the ACL's mask keeps the group bits";
}

TEST(AtomicFileWriter, AHardLinkedFileIsReplacedByANewOne) {
    TempDir dir;
    WriteBytes(dir.File("visitors.xml"), "old");
    // Afterwards the other name still reads "old", so the target was replaced by a new file
    // instead of being written through the shared inode.
    std::filesystem::create_hard_link(dir.File("visitors.xml"), dir.File("other-name.xml"));
    ASSERT_FALSE(WriteText(dir.File("visitors.xml"), "new"));
    EXPECT_EQ(ReadBytes(dir.File("visitors.xml")), "new");
    EXPECT_EQ(ReadBytes(dir.File("other-name.xml")), "old");
}

TEST(AtomicFileWriter, AnyNameTheFolderAcceptsCanBeWritten) {
    TempDir dir;
    struct Case {
        std::size_t length;
        bool fits;
    };
    // Lengths include ".xml", and 256 is refused with the system's reason; a 255-byte name must
    // still be written, so the temporary name cannot overrun the limit, and each name is written
    // twice with no hidden file left.
    for (const Case test :
         {Case{200, true}, Case{241, true}, Case{250, true}, Case{255, true}, Case{256, false}}) {
        SCOPED_TRACE(test.length);
        const auto path = dir.File(std::string(test.length - 4, 'n') + ".xml");
        for (const char* content : {"first", "second"}) { // created, then replaced
            const auto failure = WriteText(path, content);
            if (test.fits) {
                EXPECT_FALSE(failure);
                EXPECT_EQ(ReadBytes(path), content);
            } else {
                EXPECT_EQ(failure, std::optional<std::string>("File name too long"));
            }
        }
        EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
    }
}

TEST(AtomicFileWriter, DescriptorsAreWrittenWhereTheyPoint) {
    // /dev/stdout and its kin name a descriptor: a pipe gets the bytes, a file opened for
    // appending keeps what it held, and neither is replaced.
    TempDir dir;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string pipeName = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    EXPECT_FALSE(WriteText(pipeName, "through the pipe"));
    ::close(pipeEnds[1]);
    char received[64] = {};
    // "through the pipe" is 16 bytes, and the write end is closed first so that the read returns
    // what was sent.
    EXPECT_EQ(::read(pipeEnds[0], received, sizeof received), 16);
    EXPECT_STREQ(received, "through the pipe");
    ::close(pipeEnds[0]);

    WriteBytes(dir.File("appended.log"), "kept\n");
    const int appending = ::open(dir.File("appended.log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    for (const std::string& name :
         {"/dev/fd/" + std::to_string(appending),
          "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(appending)})
        EXPECT_FALSE(WriteText(name, "added\n")) << name;
    ::close(appending);
    // Both descriptor spellings append to the open file, so the original line is followed by two
    // added ones.
    EXPECT_EQ(ReadBytes(dir.File("appended.log")), "kept\nadded\nadded\n");

    // A file another process has open is named through its descriptor link: it is replaced
    // whole, not written over its first bytes.
    WriteBytes(dir.File("held.xml"), std::string(20000, 'z'));
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    // The child holds the file on descriptor 7 and blocks reading the pipe; its copy of the write
    // end is closed so that the read ends when the parent closes its own.
    if (holder == 0) {
        const int fd = ::open(dir.File("held.xml").c_str(), O_RDONLY);
        ::dup2(fd, 7);
        ::close(held[1]);
        char byte;
        ::read(held[0], &byte, 1); // until the parent closes its end
        ::_exit(0);
    }
    ::close(held[0]);
    std::string linkName = "/proc/" + std::to_string(holder) + "/fd/7";
    // Waits up to about a second for the child's descriptor link to appear.
    for (int wait = 0; wait < 1000 && !std::filesystem::is_symlink(linkName); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(WriteText(linkName, "whole"));
    ::close(held[1]);
    ::waitpid(holder, nullptr, 0);
    // Had the 20000 bytes been written over in place, the rest of the 'z's would remain after
    // "whole".
    EXPECT_EQ(ReadBytes(dir.File("held.xml")), "whole");
}

TEST(AtomicFileWriter, WhatCannotBeWrittenIsRefusedBeforeWriting) {
    // As a shell's redirection refuses it; the folder is named when the folder is the cause.
    TempDir dir;
    const auto folder = dir.File("folder");
    std::filesystem::create_directory(folder);
    WriteBytes(folder / "read-only.xml", "old");
    WriteBytes(folder / "writable.xml", "old");
    ::chmod((folder / "read-only.xml").c_str(), 0444);
    ::chmod((folder / "writable.xml").c_str(), 0666);
    const auto lockedFolder = dir.File("locked");
    std::filesystem::create_directory(lockedFolder);
    WriteBytes(lockedFolder / "writable.xml", "old");
    ::chmod((lockedFolder / "writable.xml").c_str(), 0666);
    ::chmod(lockedFolder.c_str(), 0555);
    ::chmod(dir.Path().c_str(), 0755);
    ::chown(folder.c_str(), 65534, 65534);

    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    // An empty reason stands for success, since the child compares value_or("") against it.
    const Case cases[] = {
        {folder / "read-only.xml", "Permission denied"},
        {lockedFolder / "writable.xml",
         "folder '" + lockedFolder.string() + "': Permission denied"},
        {lockedFolder / "new.xml", "folder '" + lockedFolder.string() + "': Permission denied"},
        {folder / "writable.xml", ""},
        {folder / "new.xml", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path.string());
        // In the child, the check and the real write must both give the expected reason; the
        // child's exit status carries the verdict back.
        const int matches = RunUnprivileged([&] {
            const auto checked = CheckFileWritable(test.path.string());
            const auto written = WriteText(test.path, "new");
            return checked.value_or("") == test.reason && written.value_or("") == test.reason ? 0
                                                                                              : 1;
        });
        EXPECT_EQ(matches, 0);
    }
    // The refused files keep their old content.
    EXPECT_EQ(ReadBytes(folder / "read-only.xml"), "old");
    EXPECT_EQ(ReadBytes(lockedFolder / "writable.xml"), "old");
}

TEST(AtomicFileWriter, ASignalAtAnyMomentLeavesTheOldFileOrTheNewOneAndNoTemporary) {
    // A child saves a few megabytes over and over; it is stopped by a signal at a random moment
    // of a save. The status must tell the signal, the folder hold no temporary file, and the
    // target be whole.
    TempDir dir;
    const auto path = dir.File("visitors.xml");
    const std::string oldContent(1 << 20, 'o');
    const std::string newContent(4 << 20, 'n');
    std::mt19937 random(20261215);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    int killedMidway = 0;
    for (int round = 0; round < 60; ++round) {
        WriteBytes(path, oldContent);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        // The child reports through the pipe that it has started, then saves in a loop; a failed
        // save exits with 3, which fails the check that the status is a signal.
        if (child == 0) {
            ::close(ready[0]);
            ::write(ready[1], "r", 1);
            for (;;)
                if (WriteText(path, newContent))
                    ::_exit(3);
        }
        ::close(ready[1]);
        char byte;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        const int signal = signals[round % 3];
        // Every other round aims at the first save, the others anywhere in the saves that follow.
        const auto delay = random() % (round % 2 ? 20000 : 500);
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, started ? signal : SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ", status " << status;
        // The status must name the very signal sent, so the writer may not end with another
        // status.
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(HiddenFiles(dir.Path()).empty()) << "round " << round;
        const std::string content = ReadBytes(path);
        EXPECT_TRUE(content == oldContent || content == newContent) << "round " << round;
        // A round that still reads the old content was stopped before its first save completed.
        killedMidway += content == oldContent;
    }
    EXPECT_GT(killedMidway, 0) << "some signals came before the first save ended";
}
