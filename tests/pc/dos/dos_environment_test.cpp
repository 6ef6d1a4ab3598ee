// The environment as DOS gives it, and the file search along a directory list.
#include <string>

#include "dos_fixture.h"

namespace {

// Each test here changes the process environment, so the fixture records PATH and COMSPEC and
// restores them afterwards, along with the two test-only variables.
class Environment : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        const char* path = getenv("PATH");
        // An unset PATH is recorded as empty, so TearDown leaves PATH set to an empty string in
        // that case.
        savedPath_ = path ? path : "";
        const char* comspec = getenv("COMSPEC");
        // This separate flag tells an unset COMSPEC from one set to empty, so TearDown can unset
        // it again rather than leave an empty value behind.
        hadComspec_ = comspec != nullptr;
        savedComspec_ = hadComspec_ ? comspec : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        if (hadComspec_) setenv("COMSPEC", savedComspec_.c_str(), 1);
        else unsetenv("COMSPEC");
        // These two are set only by NamesAreComparedInCapitals and are removed after every test.
        unsetenv("MixedCase");
        unsetenv("DOS_TEST_LONG");
        DosTree::TearDown();
    }

private:
    std::string savedPath_;
    std::string savedComspec_;
    bool hadComspec_ = false;
};

// A name matches in any letter case, a missing name gives an empty string, and a 300-byte value
// comes back cut to its first 255 bytes.
TEST_F(Environment, NamesAreComparedInCapitals) {
    setenv("MixedCase", "value", 1);
    EXPECT_EQ(dosGetEnv("MIXEDCASE"), "value");
    EXPECT_EQ(dosGetEnv("mixedcase"), "value");
    EXPECT_EQ(dosGetEnv("NO_SUCH_VARIABLE_HERE"), "");
    setenv("DOS_TEST_LONG", std::string(300, 'v').c_str(), 1);
    EXPECT_EQ(dosGetEnv("DOS_TEST_LONG"), std::string(255, 'v'));
}

TEST_F(Environment, PathInDosForm) {
    makeDirectory("bin");
    struct Case {
        std::string host;
        std::string dos;
    };
    // Host ':' lists become ';' lists, a directory under root_ becomes a C: path, any other
    // becomes a Z: path taken from the host root, and a trailing slash is dropped.
    const Case cases[] = {
        {host("bin") + ":/usr/bin", "C:\\BIN;Z:\\USR\\BIN"},
        {"/usr/bin::/bin/:", "Z:\\USR\\BIN;Z:\\BIN"},  // empty entries are left off
        {"", ""},
    };
    for (const Case& c : cases) {
        setenv("PATH", c.host.c_str(), 1);
        EXPECT_EQ(dosGetEnv("PATH"), c.dos) << c.host;
    }
    // A directory that does not fit whole into 255 bytes is left off.
    std::string longList;
    std::string expected;
    // Each entry "Z:\DIR1nn" is 9 bytes, so n entries take 10n-1 bytes; adding one more needs
    // 10n+9 <= 255, which holds up to n = 24, so 25 entries fit in 249 bytes.
    for (int i = 0; i < 30; ++i) {
        const std::string directory = "/dir" + std::to_string(100 + i);
        longList += (i ? ":" : "") + directory;
        const std::string dos = "Z:\\DIR" + std::to_string(100 + i);
        if (expected.size() + 1 + dos.size() <= 255) expected += (i ? ";" : "") + dos;
    }
    setenv("PATH", longList.c_str(), 1);
    EXPECT_EQ(dosGetEnv("PATH"), expected);
    EXPECT_LE(expected.size(), 255u);
}

// A host path in COMSPEC is turned into DOS form after a boot, while a value already in DOS form
// comes back unchanged without one.
TEST_F(Environment, ComspecIsTheHostShellUnlessSet) {
    unsetenv("COMSPEC");
    boot("C=" + root_);
    EXPECT_EQ(dosGetEnv("COMSPEC"), "Z:\\BIN\\SH");
    setenv("COMSPEC", "/usr/bin/bash", 1);
    boot("C=" + root_);
    EXPECT_EQ(dosGetEnv("COMSPEC"), "Z:\\USR\\BIN\\BASH");
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    EXPECT_EQ(dosGetEnv("COMSPEC"), "C:\\COMMAND.COM");
}

// In the expected results the found directory keeps its spelling as written, with '\' added unless
// it already ends in one. The name keeps its capitals even though the host file is spelled in
// another case.
TEST_F(Environment, FileSearchAlongAList) {
    makeDirectory("dos");
    makeDirectory("bin");
    makeDirectory("bin/command.com");  // a directory does not count
    makeDirectory("util");
    writeFile("dos/Command.Com", "");
    writeFile("util/command.com", "");
    writeFile("here.txt", "");
    struct Case {
        const char* name;
        const char* directories;
        const char* found;
    };
    const Case cases[] = {
        {"COMMAND.COM", "C:\\BIN;C:\\DOS;C:\\UTIL", "C:\\DOS\\COMMAND.COM"},
        {"COMMAND.COM", "C:\\UTIL\\;C:\\DOS", "C:\\UTIL\\COMMAND.COM"},
        {"COMMAND.COM", ";;C:\\NONE;c:/dos", "c:/dos\\COMMAND.COM"},
        {"COMMAND.COM", "C:\\BIN", ""},
        {"COMMAND.COM", "", ""},
        {"HERE.TXT", "C:\\DOS", "HERE.TXT"},  // the name by itself comes first
        {"DOS\\COMMAND.COM", "C:\\UTIL", "DOS\\COMMAND.COM"},
        {"", "C:\\DOS", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dosFileSearch(c.name, c.directories), c.found) << c.name << " along " << c.directories;
    // A directory ending in ":" is the current directory of that drive: nothing is put between.
    boot("C=" + root_ + ";D=" + host("dos"));
    EXPECT_EQ(dosFileSearch("COMMAND.COM", "Q:\\;D:"), "D:COMMAND.COM");
    enter("bin");
    // With bin as the working directory, "C:" stands for C:\BIN, so HERE.TXT in C:'s root is found
    // neither by its bare name nor along the list.
    EXPECT_EQ(dosFileSearch("HERE.TXT", "C:\\BIN;C:"), "");
}

}  // namespace
