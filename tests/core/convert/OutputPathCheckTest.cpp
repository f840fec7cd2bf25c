#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "TestFiles.h"
#include "convert/ConvertError.h"
#include "convert/OutputPathCheck.h"

TEST(OutputPathCheck, OnlyAFileThatIsSomethingElseWouldBeLost) {
    struct Case {
        const char* name;
        std::optional<std::string> content; // nothing: the file does not exist
        bool atStake;
    };
    const std::string longComment = "<!--" + std::string(70000, 'c') + "-->";
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", "", false},
        {"visitor log", "<?xml version=\"1.0\"?>\n<dataroot vendor=\"x\"><visitor/></dataroot>\n", false},
        {"bare root", "<dataroot/>", false},
        {"with BOM, comment, PI and DOCTYPE",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- made by hand --><?pi x?>"
         "<!DOCTYPE dataroot [<!ELEMENT dataroot ANY>]>\n<dataroot>",
         false},
        {"cut after the root's name", "<dataroot", true},
        {"access log", "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 5\n", true},
        {"other XML", "<?xml version=\"1.0\"?><html><body/></html>", true},
        {"root of a longer name", "<datarootx/>", true},
        {"root in another case", "<DataRoot/>", true},
        {"root past the part looked at", longComment + "<dataroot/>", true},
        {"binary", std::string("\x1f\x8b\x08\x00", 4), true},
    };
    TempDir dir;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto path = dir.File(test.name);
        if (test.content)
            WriteBytes(path, *test.content);
        EXPECT_EQ(WouldReplaceNonVisitorLog(path.string()), test.atStake);
    }
    EXPECT_FALSE(WouldReplaceNonVisitorLog("/dev/null")) << "devices are written in place";
}

TEST(OutputPathCheck, UnwritableOutputsAreToldByName) {
    TempDir dir;
    const std::string missingFolder = dir.File("none/out.xml").string();
    try {
        RefuseUnwritableOutput(missingFolder);
        FAIL() << "a missing folder is refused";
    } catch (const CConvertError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write visitor log '" + missingFolder + "': folder '" +
                      dir.File("none").string() + "': No such file or directory");
    }
    EXPECT_NO_THROW(RefuseUnwritableOutput(dir.File("fine.xml").string()));
}

TEST(OutputPathCheck, TwoOutputsAreTheSameFileUnderAnyOfItsNames) {
    TempDir dir;
    WriteBytes(dir.File("file.xml"), "<dataroot/>");
    WriteBytes(dir.File("other.xml"), "<dataroot/>");
    std::filesystem::create_symlink("file.xml", dir.File("link.xml"));
    std::filesystem::create_hard_link(dir.File("file.xml"), dir.File("hard.xml"));
    std::filesystem::create_symlink("new.xml", dir.File("dangling.xml"));
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_directory_symlink(".", dir.File("here"));
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    const Case cases[] = {
        {"file.xml", "file.xml", true},
        {"link.xml", "file.xml", true},
        {"hard.xml", "file.xml", true},
        {"new.xml", "new.xml", true},
        {"dangling.xml", "new.xml", true},
        {"here/new.xml", "new.xml", true},
        {"here/file.xml", "file.xml", true},
        {"other.xml", "file.xml", false},
        {"new.xml", "sub/new.xml", false},
        {"new.xml", "file.xml", false},
        {"none/new.xml", "none/new.xml", false}, // refused as unwritable, not as the same file
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.first) + " and " + test.second);
        EXPECT_EQ(
            WouldSaveToSameFile(dir.File(test.first).string(), dir.File(test.second).string()),
            test.same);
    }
    EXPECT_FALSE(WouldSaveToSameFile("/dev/null", "/dev/null")) << "devices take any output";
    const int fd = ::open(dir.File("file.xml").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    EXPECT_TRUE(
        WouldSaveToSameFile("/proc/self/fd/" + std::to_string(fd), dir.File("link.xml").string()))
        << "a descriptor the shell opened on the file";
    ::close(fd);
}
