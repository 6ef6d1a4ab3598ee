// Text files read line by line: line ends, Ctrl-Z, long lines, the end of the file, open errors
// and read errors, on real files.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dos_fixture.h"

namespace {

using TextFile = DosTree;

// Every line of the file, read the way the programs read: while not at the end, read a line.
std::vector<std::string> readLines(const char* path) {
    DosTextFile file;
    EXPECT_EQ(dosOpenText(path, file), DosOk) << path;
    std::vector<std::string> lines;
    while (!dosEndOfFile(file) && lines.size() < 1000) {
        Text255 line;
        EXPECT_EQ(dosReadLine(file, line), DosOk);
        lines.emplace_back(line.view());
    }
    dosClose(file);
    return lines;
}

using Lines = std::vector<std::string>;

TEST_F(TextFile, LineEndsAndTheEndOfTheFile) {
    const std::string long300 = std::string(255, 'a') + std::string(45, 'b');
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"bare CR", "one\rtwo\r", {"one", "two"}},
        {"last line without line end", "one\r\ntwo", {"one", "two"}},
        {"bare LF", "one\ntwo\nthree\n", {"one", "two", "three"}},
        {"LF then CR LF are two line ends", "a\n\r\nb", {"a", "", "b"}},
        {"only one LF belongs to a CR's line end", "a\r\n\nb\r\n", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"mixed line ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"LF across the buffer", std::string(511, 'x') + "\ny", {std::string(255, 'x'), "y"}},
        {"longer LF line cut, rest skipped", std::string(300, 'a') + "\nnext\n", {std::string(255, 'a'), "next"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"CR CR", "a\r\rb", {"a", "", "b"}},
        {"Ctrl-Z mid-line", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
        {"Ctrl-Z after a line end", "one\r\n\x1Atwo", {"one"}},
        {"Ctrl-Z between CR and LF", "one\r\x1A\ntwo", {"one"}},
        {"Ctrl-Z first", "\x1A" "one", {}},
        {"line of 255 bytes", std::string(255, 'a') + "\r\nz", {std::string(255, 'a'), "z"}},
        {"longer line cut, rest skipped", long300 + "\r\nnext\r\n", {std::string(255, 'a'), "next"}},
        {"long line ends the file", long300, {std::string(255, 'a')}},
        {"Ctrl-Z in the skipped rest", long300 + "\x1A" "more\r\n", {std::string(255, 'a')}},
        {"line end across the buffer", std::string(511, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
        {"high bytes kept", "\xB3\xC4\x09\x0C\r\n", {"\xB3\xC4\x09\x0C"}},
    };
    for (const Case& c : cases) {
        writeFile("t.txt", c.bytes);
        EXPECT_EQ(readLines("T.TXT"), c.lines) << c.name;
    }
}

TEST_F(TextFile, ManyBuffersOfLines) {
    std::string bytes;
    Lines expected;
    for (int i = 0; i < 2000; ++i) {
        expected.push_back("line " + std::to_string(i));
        bytes += expected.back() + (i % 2 ? "\r\n" : "\r");
    }
    writeFile("big.txt", bytes);
    DosTextFile file;
    ASSERT_EQ(dosOpenText("BIG.TXT", file), DosOk);
    Lines lines;
    while (!dosEndOfFile(file)) {
        Text255 line;
        ASSERT_EQ(dosReadLine(file, line), DosOk);
        lines.emplace_back(line.view());
    }
    EXPECT_EQ(lines, expected);
    dosClose(file);
}

TEST_F(TextFile, OpenErrors) {
    makeDirectory("dir");
    writeFile("file", "x");
    ASSERT_EQ(mkfifo(host("pipe").c_str(), 0644), 0);
    struct Case {
        const char* path;
        int error;
    };
    const Case cases[] = {
        {"C:\\MISSING.TXT", DosFileNotFound}, {"C:\\NODIR\\FILE.TXT", DosPathNotFound},
        {"C:\\FILE\\X", DosPathNotFound},     {"C:\\DIR", DosAccessDenied},
        {"Q:\\X.TXT", DosPathNotFound},       {"file", DosOk},
        {"PIPE", DosOk},            // opened at once, without waiting for a writer
        {"Z:\\DEV\\NULL", DosOk},   // a device reads like a file
    };
    for (const Case& c : cases) {
        DosTextFile file;
        EXPECT_EQ(dosOpenText(c.path, file), c.error) << c.path;
        dosClose(file);
    }
}

TEST_F(TextFile, AReadErrorIsReportedOnceAndEndsTheFile) {
    // Reading this process's memory from address 0 fails with EIO.
    DosTextFile file;
    ASSERT_EQ(dosOpenText("Z:\\PROC\\SELF\\MEM", file), DosOk);
    EXPECT_FALSE(dosEndOfFile(file));
    Text255 line = "old";
    EXPECT_EQ(dosReadLine(file, line), DosReadFault);
    EXPECT_TRUE(line.empty());
    EXPECT_TRUE(dosEndOfFile(file));
    EXPECT_EQ(dosReadLine(file, line), DosOk);
    EXPECT_TRUE(line.empty());
    dosClose(file);
    // The same when the read comes first.
    ASSERT_EQ(dosOpenText("Z:\\PROC\\SELF\\MEM", file), DosOk);
    EXPECT_EQ(dosReadLine(file, line), DosReadFault);
    EXPECT_TRUE(dosEndOfFile(file));
    dosClose(file);
}

TEST_F(TextFile, AClosedFileIsAtItsEnd) {
    writeFile("a.txt", "a\r\nb\r\n");
    DosTextFile file;
    ASSERT_EQ(dosOpenText("A.TXT", file), DosOk);
    Text255 line;
    EXPECT_EQ(dosReadLine(file, line), DosOk);
    dosClose(file);
    EXPECT_TRUE(dosEndOfFile(file));
    EXPECT_EQ(dosReadLine(file, line), DosOk);
    EXPECT_TRUE(line.empty());
    DosTextFile never;
    EXPECT_TRUE(dosEndOfFile(never));
}

}  // namespace
