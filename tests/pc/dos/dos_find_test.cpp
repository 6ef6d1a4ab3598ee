// Find first / find next on a real directory: wildcards, attribute masks, attributes and the
// error codes.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos_fixture.h"
#include "pc/dos/full_path.h"
#include "pc/dos/wildcard.h"
#include "pc/host/this_machine.h"

namespace {

using Find = DosTree;

// All names a search finds, in order, each with its attribute as "name:hex".
std::string findAll(const char* pattern, uint8_t mask) {
    // A failing first search is reported as "error N" with the DOS code; otherwise entries are
    // joined with spaces.
    DosSearchRecord record;
    std::string found;
    int result = dosFindFirst(pattern, mask, record);
    if (result != DosOk) return "error " + std::to_string(result);
    while (result == DosOk) {
        char attribute[8];
        // The attribute is printed as two capital hex digits, so read-only plus archive (0x21)
        // prints as ":21".
        std::snprintf(attribute, sizeof attribute, ":%02X", record.attribute);
        if (!found.empty()) found += ' ';
        found.append(record.name.view()).append(attribute);
        result = dosFindNext(record);
    }
    EXPECT_EQ(result, DosNoMoreFiles);
    // A finished search must stay finished: a further find next still reports no more files.
    EXPECT_EQ(dosFindNext(record), DosNoMoreFiles);
    return found;
}

// '?' may match nothing at the end of a part ("FILE?.TXT" matches "file.txt") but never a dot, an
// absent extension satisfies "MENU.*", and an empty pattern matches nothing.
TEST(DosWildcards, MatchLikeDos) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "readme", true},       {"*.*", "menu.dat", true},      {"*.*", "a.b.c", true},
        {"*", "menu.dat", true},       {"*.DAT", "menu.dat", true},    {"*.DAT", "menu.data", false},
        {"*.DAT", "menudat", false},   {"MENU.*", "MENU", true},       {"MENU.*", "menu.x", true},
        {"?ENU.DAT", "menu.dat", true}, {"?ENU.DAT", "enu.dat", false}, {"FILE?.TXT", "file.txt", true},
        {"FILE?.TXT", "file1.txt", true}, {"FILE?.TXT", "file12.txt", false}, {"A?B", "a.b", false},
        {"*.", "readme", true},        {"*.", "menu.dat", false},      {"MENU.DAT", "Menu.Dat", true},
        {"MENU.DAT", "menu.dat~", false}, {"M*U.D?T", "menu.dat", true}, {"*.???", "a.tx", true},
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// The expected strings show the attribute rules: regular files carry archive (0x20), mode 0444
// adds read-only (0x01), a leading dot adds hidden (0x02), and directories carry 0x10. With mask 0
// only plain and read-only files show; the directory or hidden bit adds those kinds, and 0x3F
// lists all. Error 2 means the directory exists but nothing matches; error 3 means the directory
// is missing, is a file, or lies on an unmapped drive.
TEST_F(Find, AttributeMasksChooseTheEntryKinds) {
    makeDirectory("menu");
    makeDirectory("menu/sub");
    makeDirectory("menu/.cache");
    writeFile("menu/menu.dat", "12345");
    writeFile("menu/readme", "");
    writeFile("menu/.profile", "x");
    writeFile("menu/locked.txt", "abc", 0444);
    // The pipe is an entry that is neither a file nor a directory, and it shows up as 04.
    ASSERT_EQ(mkfifo(host("menu/pipe").c_str(), 0644), 0);
    struct Case {
        const char* pattern;
        uint8_t mask;
        const char* found;
    };
    const Case cases[] = {
        {"C:\\MENU\\*.*", 0x00, "locked.txt:21 menu.dat:20 readme:20"},
        {"C:\\MENU\\*.*", DosAttrDirectory, ".:10 ..:10 locked.txt:21 menu.dat:20 readme:20 sub:10"},
        {"C:\\MENU\\*.*", DosAttrHidden, ".profile:22 locked.txt:21 menu.dat:20 readme:20"},
        {"C:\\MENU\\*.*", 0x3F,
         ".:10 ..:10 .cache:12 .profile:22 locked.txt:21 menu.dat:20 pipe:04 readme:20 sub:10"},
        {"C:\\MENU\\*.DAT", 0x3F, "menu.dat:20"},
        {"c:/menu/SUB", 0x00, "error 2"},  // a directory needs its bit
        {"C:\\MENU\\SUB", DosAttrDirectory, "sub:10"},
        {"C:\\MENU\\*.EXE", 0x3F, "error 2"},
        {"C:\\NOWHERE\\*.*", 0x3F, "error 3"},
        {"C:\\MENU\\MENU.DAT\\*.*", 0x3F, "error 3"},
        {"Q:\\*.*", 0x3F, "error 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findAll(c.pattern, c.mask), c.found) << c.pattern << " mask " << int(c.mask);
    }
}

TEST_F(Find, FoundEntryHasSizeAndHostSpelling) {
    writeFile("Pellidor.Dat", std::string(1234, 'x'));
    DosSearchRecord record;
    // The pattern matches whatever the case, while the record keeps the host spelling and the byte
    // size.
    ASSERT_EQ(dosFindFirst("PELLIDOR.DAT", 0x3F, record), DosOk);
    EXPECT_EQ(record.name, "Pellidor.Dat");
    EXPECT_EQ(record.size, 1234u);
    EXPECT_EQ(record.attribute, DosAttrArchive);
}

TEST_F(Find, ADriveRootHasNoDotEntries) {
    makeDirectory("d");
    // A drive's root has no "." or ".." entries, and a pattern without a drive or directory
    // searches the working directory.
    EXPECT_EQ(findAll("C:\\*.*", 0x3F), "d:10");
    EXPECT_EQ(findAll("*.*", DosAttrDirectory), "d:10");  // the working directory is C:'s root
}

TEST_F(Find, SearchesInRelativeDirectories) {
    makeDirectory("a");
    makeDirectory("a/b");
    writeFile("a/b/x.txt", "");
    enter("a");
    // Relative patterns are resolved from the working directory, and ".." climbs out of it.
    EXPECT_EQ(findAll("b\\*.TXT", 0), "x.txt:20");
    EXPECT_EQ(findAll("..\\A\\B\\X.TXT", 0), "x.txt:20");
}

// Each record keeps its own place in its own directory, and entries arrive in name order, so
// alternating two searches gives "1x2y3".
TEST_F(Find, InterleavedSearchesEachGoOnWhereTheyWere) {
    makeDirectory("a");
    makeDirectory("b");
    for (const char* name : {"a/1", "a/2", "a/3", "b/x", "b/y"}) writeFile(name, "");
    DosSearchRecord first;
    DosSearchRecord second;
    std::string order;
    ASSERT_EQ(dosFindFirst("C:\\A\\*.*", 0, first), DosOk);
    order += first.name.view();
    ASSERT_EQ(dosFindFirst("C:\\B\\*.*", 0, second), DosOk);
    order += second.name.view();
    ASSERT_EQ(dosFindNext(first), DosOk);
    order += first.name.view();
    ASSERT_EQ(dosFindNext(second), DosOk);
    order += second.name.view();
    ASSERT_EQ(dosFindNext(first), DosOk);
    order += first.name.view();
    EXPECT_EQ(dosFindNext(second), DosNoMoreFiles);
    EXPECT_EQ(dosFindNext(first), DosNoMoreFiles);
    EXPECT_EQ(order, "1x2y3");
}

// A working directory deeper than the 255 bytes a search record holds of a directory: names in it
// are found all the same, and find next goes on there (also after a search elsewhere).
TEST_F(Find, SearchesInADirectoryLongerThanTheRecordHolds) {
    std::string deep;
    // Ten names of about 30 bytes each, with the separators, give a host path of 310 bytes.
    for (int i = 1; i <= 10; ++i) {
        deep += (i > 1 ? "/" : "") + std::string("a_rather_long_directory_name_") + std::to_string(i);
        makeDirectory(deep);
    }
    ASSERT_GT(pc::fullDosPath(pc::thisDos(), deep).size(), 255u);
    for (const char* name : {"/LEESMIJ.TXT", "/NOG.TXT"}) writeFile(deep + name, "");
    enter(deep);
    EXPECT_EQ(findAll("LEESMIJ.TXT", 0), "LEESMIJ.TXT:20");
    DosSearchRecord record, elsewhere;
    ASSERT_EQ(dosFindFirst("*.TXT", 0, record), DosOk);
    EXPECT_EQ(record.name.view(), "LEESMIJ.TXT");
    // This search in another directory runs between the first and next of the deep search, and the
    // deep search must go on from where it was.
    ASSERT_EQ(dosFindFirst("C:\\*.*", 0x10, elsewhere), DosOk);
    ASSERT_EQ(dosFindNext(record), DosOk);
    EXPECT_EQ(record.name.view(), "NOG.TXT");
    EXPECT_EQ(dosFindNext(record), DosNoMoreFiles);
}

}  // namespace
