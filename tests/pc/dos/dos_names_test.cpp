// How host names look from DOS on a real tree mapped as C:: aliases for names DOS cannot carry,
// siblings that differ only in letter case, names too long for a DOS path, and the directory
// table that keeps a directory from being read again while it has not changed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "pc/dos/dos.h"
#include "pc/dos/drives.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"
#include "pc/dos/names.h"
#include "pc/host/this_machine.h"

namespace {

using Names = DosTree;

// All names a search of a directory finds, in order.
std::string listed(const std::string& directory) {
    DosSearchRecord record;
    std::string names;
    for (int result = dosFindFirst(Text255(directory + "\\*.*"), 0x3F, record); result == DosOk;
         result = dosFindNext(record)) {
        if (!names.empty()) names += ' ';
        names += record.name.view();
    }
    return names;
}

// Sets a directory's modification time back, as for a directory that has been left alone.
void ageDirectory(const std::string& path) {
    const timeval old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(utimes(path.c_str(), old), 0) << path;
}

TEST_F(Names, NamesDosCannotCarryShowByAliasesThatLeadBackToThem) {
    makeDirectory("d");
    struct Case {
        const char* host;
        const char* dos;
    };
    // In byte order of the host names, which is the order the aliases are given out in.
    const Case cases[] = {
        {"\tTAB", "_TAB~1"},
        {"$(x)", "__X_~1"},
        {"*", "_~1"},
        {"?", "_~2"},
        {"Plain-Name_1.txt", "Plain-Name_1.txt"},
        {"a b\\c", "AB_C~1"},
        {"long name with blanks.text", "LONGNA~1.TEX"},
        {"menu", "menu"},
        {"my demo", "MYDEMO~1"},
        {"my demo2", "MYDEMO~2"},
        {"x;y,z=w+v", "X_Y_Z_~1"},
    };
    for (const Case& c : cases) writeFile(std::string("d/") + c.host, c.host);
    std::string expected = ". ..";
    for (const Case& c : cases) expected += std::string(" ") + c.dos;
    EXPECT_EQ(listed("C:\\D"), expected);
    for (const Case& c : cases) {
        std::string dos = "C:\\D\\" + std::string(c.dos);
        for (char& ch : dos) ch = pc::upperLetter(ch);
        EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("d/") + c.host), dos) << c.host;
        const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), dos);
        EXPECT_EQ(found.path, host("d/") + c.host) << dos;
        EXPECT_EQ(found.missing, 0) << dos;
        DosTextFile file;
        ASSERT_EQ(dosOpenText(Text255(dos), file), DosOk) << dos;
        Text255 line;
        EXPECT_EQ(dosReadLine(file, line), DosOk);
        EXPECT_EQ(line.view(), c.host);
        dosClose(file);
    }
    // An alias is kept for the run, also when its directory changes.
    writeFile("d/my demo0", "");
    EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("d/my demo")), "C:\\D\\MYDEMO~1");
    EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("d/my demo0")), "C:\\D\\MYDEMO~3");
    // A later name that reads like an alias given out shows by an alias of its own.
    writeFile("d/MyDemo~1", "");
    EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("d/MyDemo~1")), "C:\\D\\MYDEMO~4");
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\D\\MYDEMO~1").path, host("d/my demo"));
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\D\\MYDEMO~4").path, host("d/MyDemo~1"));
    // Names that do not exist keep their aliases too, as missing names of the lookup.
    const std::string missing = host("d/not there/x y");
    EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), missing), "C:\\D\\NOTTHE~1\\XY~1");
    const pc::HostLookup back = pc::lookUpHost(pc::thisDos(), pc::dosPathOfHost(pc::thisDos(), missing));
    EXPECT_EQ(back.path, missing);
    EXPECT_EQ(back.missing, 2);
}

// A UTF-8 name whose characters code page 437 holds shows in DOS as those characters and leads
// back to the same host name; a name that is no valid UTF-8, or has a character the code page
// lacks, shows by an alias, so that each byte from 0x80 in DOS is one code page 437 character.
TEST_F(Names, Utf8NamesShowInCodePage437AndOthersByAliases) {
    makeDirectory("d");
    struct Case {
        const char* host;
        const char* dos;  // in capitals, as in a DOS path
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "CAF\x82"},
        {"ge\xC3\xAFnteresseerd.txt", "GE\x8BNTERESSEERD.TXT"},
        {"\xC3\x89\xC3\xA9n", "\x90\x82N"},  // upper-casing touches a to z only
        {"na\xEFve", "NA_VE~1"},            // code page 437 on the host: no valid UTF-8
        {"\xE6\x97\xA5\xE6\x9C\xAC", "______~1"},
        {"\xE2\x82\xAC" "5", "___5~1"},
        {"\xE2\x94\x80", "\xC4"},
    };
    for (const Case& c : cases) writeFile(std::string("d/") + c.host, c.host);
    for (const Case& c : cases) {
        const std::string dos = "C:\\D\\" + std::string(c.dos);
        EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("d/") + c.host), dos) << c.host;
        const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), dos);
        EXPECT_EQ(found.path, host("d/") + c.host) << dos;
        EXPECT_EQ(found.missing, 0) << dos;
    }
    // A search shows the names as DOS spells them, letter case as on the host.
    makeDirectory("e");
    writeFile("e/caf\xC3\xA9", "");
    writeFile("e/na\xEFve", "");
    EXPECT_EQ(listed("C:\\E"), ". .. caf\x82 NA_VE~1");
    // Written in small letters, the code page's name still finds its file; a name that is not
    // there goes to the host in UTF-8.
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\D\\Caf\x82").path, host("d/caf\xC3\xA9"));
    const pc::HostLookup missing = pc::lookUpHost(pc::thisDos(), "C:\\D\\\x89\x82n");
    EXPECT_EQ(missing.path, host("d/\xC3\xAB\xC3\xA9n"));
    EXPECT_EQ(missing.missing, 1);
}

TEST_F(Names, ASiblingDifferingInCaseNeverTakesOver) {
    // Of names equal in capitals, the one spelled in capitals keeps the plain name, otherwise the
    // first in byte order; the others show by their aliases.
    for (const char* directory : {"menu", "MENU", "Menu", "tools", "Tools"}) {
        makeDirectory(directory);
        writeFile(std::string(directory) + "/pellidor.dat", directory);
    }
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"MENU/pellidor.dat", "C:\\MENU\\PELLIDOR.DAT"},
        {"Menu/pellidor.dat", "C:\\MENU~1\\PELLIDOR.DAT"},
        {"menu/pellidor.dat", "C:\\MENU~2\\PELLIDOR.DAT"},
        {"Tools/pellidor.dat", "C:\\TOOLS\\PELLIDOR.DAT"},
        {"tools/pellidor.dat", "C:\\TOOLS~1\\PELLIDOR.DAT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host(c.host)), c.dos) << c.host;
        EXPECT_EQ(pc::lookUpHost(pc::thisDos(), c.dos).path, host(c.host)) << c.dos;
    }
    // A name written exactly as the host spells it finds that entry.
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\menu\\PELLIDOR.DAT").path, host("menu/pellidor.dat"));
    EXPECT_EQ(listed("C:\\"), "MENU MENU~1 Tools MENU~2 TOOLS~1");  // in byte order of the host names
}

TEST_F(Names, APathTooLongForDosShowsItsLongestNamesByAlias) {
    const std::string a(150, 'a');
    const std::string b(100, 'b');
    makeDirectory(a);
    makeDirectory(a + "/" + b);
    writeFile(a + "/" + b + "/readme.txt", "deep");
    const std::string hostPath = host(a + "/" + b + "/readme.txt");
    const std::string dos = pc::dosPathOfHost(pc::thisDos(), hostPath);
    EXPECT_LE(dos.size(), pc::MaxDosPath);
    EXPECT_EQ(dos, "C:\\AAAAAA~1\\" + std::string(100, 'B') + "\\README.TXT");
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), dos).path, hostPath);
}

TEST_F(Names, AProgramsOwnPathKeepsNoTableOfTheFoldersAboveIt) {
    // A program's start names its own path and looks it up again, as pellidor does with its menu
    // file: each folder on the way is only read through for the one name.
    makeDirectory("tmp");
    for (int i = 0; i < 200; ++i) writeFile("tmp/file" + std::to_string(i), "");
    makeDirectory("tmp/peers-aBc12");
    writeFile("tmp/peers-aBc12/PELLIDOR.DAT", "menu");
    ageDirectory(host("tmp"));
    ageDirectory(root_);
    const uint64_t before = pc::directoryReads(pc::thisDos());
    EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("tmp/peers-aBc12/pellidor")), "C:\\TMP\\PEERS-ABC12\\PELLIDOR");
    const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), "C:\\TMP\\PEERS-ABC12\\PELLIDOR.DAT");
    EXPECT_EQ(found.path, host("tmp/peers-aBc12/PELLIDOR.DAT"));
    EXPECT_EQ(found.missing, 0);
    EXPECT_EQ(pc::namesKept(pc::thisDos()), 0u);
    EXPECT_EQ(pc::directoryReads(pc::thisDos()) - before, 3u);  // the root, tmp and peers-aBc12, once each
    // A second name in a folder has it read whole, as does a listing.
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\TMP\\FILE7").path, host("tmp/file7"));
    EXPECT_EQ(pc::namesKept(pc::thisDos()), 201u);
    const std::string names = listed("C:\\TMP\\PEERS-ABC12");
    EXPECT_EQ(names, ". .. PELLIDOR.DAT");
    EXPECT_EQ(pc::namesKept(pc::thisDos()), 202u);
}

// A folder of many names that need aliases, all of one stem: each gets the next number of its
// stem, the letters before "~" growing fewer as the number grows, and leads back to its name. A
// search for the one name of a file there asks the host for that name and reads the folder no
// more than a lookup does.
TEST_F(Names, AFolderOfManyNamesOfOneStem) {
    makeDirectory("big");
    constexpr int Count = 1200;
    for (int i = 1; i <= Count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "big/my demo %04d", i);
        writeFile(name, "");
    }
    writeFile("big/PELLIDOR.DAT", "menu");
    ageDirectory(host("big"));
    DosSearchRecord record;
    ASSERT_EQ(dosFindFirst("C:\\BIG\\PELLIDOR.DAT", 0x3F, record), DosOk);
    EXPECT_EQ(record.name, "PELLIDOR.DAT");
    EXPECT_EQ(record.size, 4u);
    EXPECT_EQ(dosFindNext(record), DosNoMoreFiles);
    EXPECT_EQ(dosFindFirst("C:\\BIG\\pellidor.dat", 0x3F, record), DosOk);
    EXPECT_EQ(pc::namesKept(pc::thisDos()), 0u);
    EXPECT_EQ(dosFindFirst("C:\\BIG\\MISSING.DAT", 0x3F, record), DosFileNotFound);

    const std::string names = listed("C:\\BIG");
    std::string expected = ". .. PELLIDOR.DAT";
    for (int i = 1; i <= Count; ++i) {
        const std::string number = std::to_string(i);
        expected += " " + std::string("MYDEMO").substr(0, 7 - number.size()) + "~" + number;
    }
    EXPECT_TRUE(names == expected) << names.substr(0, 200);
    for (const int i : {1, 9, 10, 99, 100, 999, 1000, Count}) {
        char name[32];
        std::snprintf(name, sizeof name, "big/my demo %04d", i);
        const std::string number = std::to_string(i);
        const std::string dos = "C:\\BIG\\" + std::string("MYDEMO").substr(0, 7 - number.size()) + "~" + number;
        EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host(name)), dos);
        EXPECT_EQ(pc::lookUpHost(pc::thisDos(), dos).path, host(name));
    }
}

// In a big folder the program's own name is not found by reading the folder through: the few
// spellings that differ from it in letter case are asked about instead, and the one that keeps
// the plain name is the one a listing would choose.
TEST_F(Names, InABigFolderTheSpellingsOfANameAreAskedAboutInsteadOfTheFolder) {
    struct Case {
        std::vector<std::string> spellings;
        std::string plain;  // the spelling that shows as PELLIDOR
    };
    const Case cases[] = {
        {{"pellidor"}, "pellidor"},
        {{"pellidor", "pelLidor"}, "pelLidor"},
        {{"pellidor", "pelLidor", "PELLIDOR"}, "PELLIDOR"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = "big" + std::to_string(++n);
        makeDirectory(folder);
        for (int i = 0; i < 4000; ++i) writeFile(folder + "/file" + std::to_string(i), "");
        for (const std::string& spelling : c.spellings) writeFile(folder + "/" + spelling, spelling);
        ageDirectory(host(folder));
        const uint64_t before = pc::directoryReads(pc::thisDos());
        const std::string dos = "C:\\BIG" + std::to_string(n) + "\\PELLIDOR";
        EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host(folder + "/" + c.plain)), dos) << c.plain;
        EXPECT_EQ(pc::lookUpHost(pc::thisDos(), dos).path, host(folder + "/" + c.plain)) << c.plain;
        EXPECT_EQ(pc::namesKept(pc::thisDos()), 0u) << c.plain;
        EXPECT_LE(pc::directoryReads(pc::thisDos()) - before, 1u) << "the root, for the folder's name";
        // A name of too many letters to ask about each spelling has the folder read through.
        EXPECT_EQ(pc::lookUpHost(pc::thisDos(), dos + ".DAT").missing, 1);
        EXPECT_EQ(pc::namesKept(pc::thisDos()), 0u) << c.plain;
        // The other spellings show by aliases, which has the folder read whole.
        for (const std::string& spelling : c.spellings)
            if (spelling != c.plain) EXPECT_NE(pc::dosPathOfHost(pc::thisDos(), host(folder + "/" + spelling)), dos) << spelling;
        pc::thisDos().power();  // no directory read yet
    }
}

TEST_F(Names, ASiblingDifferingInCaseThatComesAfterAScanTakesThePlainName) {
    makeDirectory("Menu");
    ageDirectory(root_);
    EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("Menu")), "C:\\MENU");
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\MENU").path, host("Menu"));
    EXPECT_EQ(pc::namesKept(pc::thisDos()), 0u);
    makeDirectory("MENU");  // spelled in capitals: it takes the plain name
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\MENU").path, host("MENU"));
    EXPECT_EQ(pc::dosPathOfHost(pc::thisDos(), host("Menu")), "C:\\MENU~1");
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\MENU~1").path, host("Menu"));
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\menu").path, host("MENU"));
}

TEST_F(Names, ADirectoryIsReadOnceUntilItChanges) {
    makeDirectory("bin");
    for (int i = 0; i < 50; ++i) writeFile("bin/tool" + std::to_string(i), "");
    ageDirectory(host("bin"));
    ageDirectory(root_);
    const uint64_t before = pc::directoryReads(pc::thisDos());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL7").path, host("bin/tool7"));
    EXPECT_EQ(pc::directoryReads(pc::thisDos()) - before, 2u);  // the tree's root and bin, once each
    writeFile("bin/tool50", "");  // bin changed: it is read again
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL50").path, host("bin/tool50"));
    ageDirectory(host("bin"));
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL50").path, host("bin/tool50"));
    EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL50").path, host("bin/tool50"));
    EXPECT_EQ(pc::directoryReads(pc::thisDos()) - before, 2u + 2u);  // once after each change of its time
}

// A time stamp too close to the moment the directory was read may be shared by a change made
// just after: such a directory is read again at each lookup. How close is too close depends on
// the file system's time step: a stamp with nanoseconds is the kernel's clock (a tick, at most
// 10 ms); one in whole seconds may be a coarse file system's (FAT: 2 seconds).
TEST_F(Names, ADirectoryStampedCloseToItsReadingIsReadAgain) {
    makeDirectory("bin");
    writeFile("bin/tool", "");
    ageDirectory(root_);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct Case {
        const char* name;
        timespec modified;
        bool readAgain;
    };
    const Case cases[] = {
        {"stamped after the reading", {now.tv_sec + 5, 1}, true},
        {"a fine stamp 300 ms before", {now.tv_sec - 1, 700'000'000}, false},
        {"a whole second 1 s before", {now.tv_sec - 1, 0}, true},
        {"a whole second long before", {now.tv_sec - 60, 0}, false},
    };
    for (const Case& c : cases) {
        const timespec times[2] = {c.modified, c.modified};
        ASSERT_EQ(utimensat(AT_FDCWD, host("bin").c_str(), times, 0), 0) << c.name;
        EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL").path, host("bin/tool")) << c.name;  // read: the time changed
        const uint64_t before = pc::directoryReads(pc::thisDos());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pc::lookUpHost(pc::thisDos(), "C:\\BIN\\TOOL").path, host("bin/tool")) << c.name;
        EXPECT_EQ(pc::directoryReads(pc::thisDos()) - before, c.readAgain ? 3u : 0u) << c.name;
    }
}

}  // namespace
