// Drives, the host lookup of DOS paths, the program's own path and full-path expansion, on a
// real temporary tree mapped as C:.
#include <unistd.h>

#include <string>

#include "dos_fixture.h"
#include "pc/dos/drives.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"
#include "pc/host/this_machine.h"

namespace {

using Paths = DosTree;

TEST_F(Paths, NamesAreFoundIgnoringLetterCase) {
    makeDirectory("Menu");
    writeFile("Menu/pellidor.dat", "x");
    const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), "C:\\MENU\\PELLIDOR.DAT");
    EXPECT_TRUE(found.drive);
    EXPECT_EQ(found.missing, 0);
    EXPECT_EQ(found.path, host("Menu/pellidor.dat"));
}

TEST_F(Paths, NamesDifferingOnlyInCaseResolveTheSameWayEveryTime) {
    // Without an exact match the smallest name in byte order is taken; with one, the exact name.
    for (const char* name : {"readme.txt", "ReadMe.txt", "README.txT"}) writeFile(name, name);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\README.TXT").path, host("README.txT"));
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\ReadMe.txt").path, host("ReadMe.txt"));
    writeFile("README.TXT", "upper");
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\README.TXT").path, host("README.TXT"));
}

TEST_F(Paths, MissingComponentsAreCountedAndKeptAsWritten) {
    makeDirectory("bin");
    struct Case {
        const char* dos;
        const char* hostPath;  // under the tree
        int missing;
    };
    const Case cases[] = {
        {"C:\\BIN", "bin", 0},
        {"C:\\BIN\\TOOL.EXE", "bin/TOOL.EXE", 1},
        {"C:\\NONE\\TOOL.EXE", "NONE/TOOL.EXE", 2},
        {"C:/bin/x", "bin/x", 1},
    };
    for (const Case& c : cases) {
        const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), c.dos);
        EXPECT_EQ(found.path, host(c.hostPath)) << c.dos;
        EXPECT_EQ(found.missing, c.missing) << c.dos;
    }
    EXPECT_FALSE(pc::lookUpHost(pc::thisDos(), "Q:\\BIN").drive);
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "Z:\\").path, "/");
}

TEST_F(Paths, DotNamesNeverLeaveTheDrive) {
    // A lookup takes "." and ".." as DOS does: ".." at the drive's root stays there.
    makeDirectory("bin");
    writeFile("bin/tool", "x");
    struct Case {
        const char* dos;
        const char* hostPath;  // under the tree
        int missing;
    };
    const Case cases[] = {
        {"C:\\..\\..\\BIN", "bin", 0},
        {"C:\\.", "", 0},
        {"C:.", "", 0},
        {"C:\\BIN\\.\\TOOL", "bin/tool", 0},
        {"C:\\BIN\\..\\..\\BIN\\TOOL", "bin/tool", 0},
        {"C:\\NONE\\..\\BIN", "bin", 0},
        {"C:\\NONE\\DEEPER\\..\\X", "NONE/X", 2},
    };
    for (const Case& c : cases) {
        const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), c.dos);
        EXPECT_EQ(found.path, *c.hostPath ? host(c.hostPath) : root_) << c.dos;
        EXPECT_EQ(found.missing, c.missing) << c.dos;
    }
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "Z:\\..\\..").path, "/");
}

TEST_F(Paths, HostPathsShowThroughTheLongestDrivePrefix) {
    makeDirectory("dos");
    makeDirectory("dos/cd");
    makeDirectory("dosbox");
    boot("C=" + host("dos") + ";D=" + host("dos/cd") + ";E=" + host("dos/"));
    std::string outsideC = "Z:";  // dosbox is no part of C:, so it shows through Z:
    for (char ch : host("dosbox/a")) outsideC += ch == '/' ? '\\' : pc::upperLetter(ch);
    struct Case {
        std::string hostPath;
        std::string dos;
    };
    const Case cases[] = {
        {host("dos"), "C:\\"},  // C: and E: name the same directory: the first letter shows
        {host("dos/game/x.exe"), "C:\\GAME\\X.EXE"},
        {host("dos/cd"), "D:\\"},
        {host("dos/cd/setup/install.exe"), "D:\\SETUP\\INSTALL.EXE"},
        {host("dosbox/a"), outsideC},
        {"/usr/local/bin", "Z:\\USR\\LOCAL\\BIN"},
        {"/", "Z:\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), c.hostPath), c.dos) << c.hostPath;
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "E:\\CD").path, host("dos/cd"));
}

TEST_F(Paths, DrivesThroughALinkShowTheWorkingDirectoryByEitherName) {
    makeDirectory("real");
    makeDirectory("real/sub");
    ASSERT_EQ(symlink(host("real").c_str(), host("link").c_str()), 0);
    boot("D=" + host("link"));
    enter("real/sub");  // the host reports the physical directory
    EXPECT_EQ(pc::currentDosDirectory(pc::thisDos()), "D:\\SUB");
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "D:\\SUB").path, host("link/sub"));
}

TEST_F(Paths, BadDriveSettingsArePassedOverAndZStaysTheRoot) {
    boot("junk;C;1=/tmp;Z=" + root_ + ";c=" + root_);
    EXPECT_TRUE(pc::driveMapped(pc::thisDos(), 'C'));
    EXPECT_FALSE(pc::driveMapped(pc::thisDos(), 'A'));
    EXPECT_EQ(pc::driveDirectory(pc::thisDos(), 'Z'), "/");
    EXPECT_EQ(pc::currentDosDirectory(pc::thisDos()), "C:\\");
}

TEST_F(Paths, AVanishedWorkingDirectoryIsTheRootOfZ) {
    makeDirectory("gone");
    enter("gone");
    ASSERT_EQ(rmdir(host("gone").c_str()), 0);
    EXPECT_EQ(pc::currentDosDirectory(pc::thisDos()), "Z:\\");
    EXPECT_EQ(dosFullPath("FILE.TXT"), "Z:\\FILE.TXT");
    DosSearchRecord record;
    EXPECT_EQ(dosFindFirst("*.*", 0x3F, record), DosOk);  // the host root has entries
}

TEST_F(Paths, FullPathExpansion) {
    makeDirectory("menu");
    enter("menu");
    struct Case {
        const char* path;
        const char* full;
    };
    const Case cases[] = {
        {"start.exe", "C:\\MENU\\START.EXE"},
        {".\\a\\..\\b", "C:\\MENU\\B"},
        {"..", "C:\\"},
        {"..\\..\\..\\x", "C:\\X"},
        {"\\data\\f.dat", "C:\\DATA\\F.DAT"},
        {"/data/./f.dat", "C:\\DATA\\F.DAT"},
        {"c:readme", "C:\\MENU\\README"},
        {"d:readme", "D:\\README"},  // another drive: from its root
        {"Z:\\usr\\bin\\", "Z:\\USR\\BIN"},
        {"C:\\a\\\\b", "C:\\A\\B"},
        {"", "C:\\MENU"},
        {"*.dat", "C:\\MENU\\*.DAT"},
    };
    for (const Case& c : cases) EXPECT_EQ(dosFullPath(c.path), c.full) << c.path;
}

TEST_F(Paths, ProgramPathFromArgumentZero) {
    makeDirectory("bin");
    makeDirectory("menu");
    writeFile("bin/pellidor", "#!/bin/sh\n", 0755);
    enter("menu");
    struct Case {
        std::string argument0;
        const char* dos;
    };
    const Case cases[] = {
        {host("bin/pellidor"), "C:\\BIN\\PELLIDOR"},
        {"../bin/./pellidor", "C:\\BIN\\PELLIDOR"},
        {"./start", "C:\\MENU\\START"},
    };
    for (const Case& c : cases) {
        boot("C=" + root_, c.argument0.c_str());
        EXPECT_EQ(dosProgramPath(), c.dos) << c.argument0;
    }
}

TEST_F(Paths, ProgramPathAlongThePathAndThroughALink) {
    makeDirectory("bin");
    makeDirectory("x");
    makeDirectory("x/menu");
    writeFile("bin/pellidor", "#!/bin/sh\n", 0755);
    writeFile("x/menu/pellidor.dat", "MAIN\r\n");
    ASSERT_EQ(symlink(host("bin/pellidor").c_str(), host("x/menu/pellidor").c_str()), 0);
    const std::string savedPath = getenv("PATH");
    // A file of that name that is not executable is passed over, as the host's shell does.
    makeDirectory("other");
    writeFile("other/pellidor", "data", 0644);
    setenv("PATH", (host("other") + ":" + host("x/menu") + ":" + host("bin")).c_str(), 1);
    boot("C=" + root_, "pellidor");
    EXPECT_EQ(dosProgramPath(), "C:\\X\\MENU\\PELLIDOR");
    boot("C=" + root_, (host("x/menu/../menu/pellidor")).c_str());
    EXPECT_EQ(dosProgramPath(), "C:\\X\\MENU\\PELLIDOR");
    setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace

namespace {

TEST_F(Paths, HostPathsOnTheCommandLineBecomeDosPaths) {
    makeDirectory("menu");
    writeFile("menu/readme.txt", "");
    writeFile("menu/Leesmij.txt", "");
    writeFile("menu/LEESMIJ.TXT", "");
    writeFile("menu/my file.txt", "");
    writeFile("menu/caf\xC3\xA9.txt", "");
    writeFile("menu/na\xEFve.txt", "");
    enter("menu");
    struct Case {
        std::string argument;
        std::string dos;
    };
    const Case cases[] = {
        {"/etc/hostname", "Z:\\ETC\\HOSTNAME"},                // absolute: always the host's file
        {host("menu/readme.txt"), "C:\\MENU\\README.TXT"},
        {"readme.txt", "readme.txt"},                           // DOS finds it as written
        {"LEESMIJ.TXT", "LEESMIJ.TXT"},
        {"Leesmij.txt", "C:\\MENU\\LEESMI~1.TXT"},              // DOS would find the capitals
        {"my file.txt", "C:\\MENU\\MYFILE~1.TXT"},
        {"../menu/my file.txt", "C:\\MENU\\MYFILE~1.TXT"},
        {"missing.txt", "missing.txt"},                         // names nothing: as written
        {"caf\xC3\xA9.txt", "caf\x82.txt"},                       // UTF-8: as DOS reads host text
        {"ge\xC3\xAFnteresseerd.txt", "ge\x8Bnteresseerd.txt"},   // names nothing: the same
        {"na\xEFve.txt", "C:\\MENU\\NA_VE~1.TXT"},                // no UTF-8: by its alias
        {"C:\\MENU\\README.TXT", "C:\\MENU\\README.TXT"},
    };
    for (const Case& c : cases) {
        std::string program = "/usr/bin/txtview";
        std::string argument = c.argument;
        std::string empty;
        char* argv[] = {program.data(), empty.data(), argument.data(), empty.data(), nullptr};
        pc::bootDos(4, argv);
        // Empty arguments are none: a DOS command tail has no empty words.
        ASSERT_EQ(dosArgumentCount(), 1) << c.argument;
        EXPECT_EQ(dosArgument(1), c.dos) << c.argument;
        EXPECT_EQ(dosArgument(2), "");
    }
}

TEST_F(Paths, AWorkingDirectoryDeeperThanTheHostPathLimitIsStillKnown) {
    // The host's PATH_MAX is no limit on how deep a working directory lies.
    const std::string name(200, 'd');
    std::string deep = root_;
    int levels = 0;
    for (; deep.size() <= PATH_MAX; ++levels) {
        ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        ASSERT_EQ(chdir(name.c_str()), 0);
        deep += "/" + name;
    }
    EXPECT_EQ(pc::normalHostPath("pellidor"), deep + "/pellidor");
    EXPECT_EQ(pc::currentDosDirectory(pc::thisDos()).substr(0, 12), "C:\\DDDDDD~1\\");
    // Taken down one level at a time: the host cannot name the deepest ones from the root.
    for (; levels > 0; --levels) {
        ASSERT_EQ(chdir(".."), 0);
        ASSERT_EQ(rmdir(name.c_str()), 0);
    }
}

}  // namespace
