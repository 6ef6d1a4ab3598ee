// Text files read line by line: line ends, Ctrl-Z, long lines, the end of the file, open errors
// and read errors, on real files.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The bytes DOS reads from the host at a time: cases across its end cross from one read to the next.
constexpr int Buffer = sizeof DosTextFile::buffer;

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
        {"LF across the buffer", std::string(Buffer - 1, 'x') + "\ny", {std::string(255, 'x'), "y"}},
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
        {"line end across the buffer", std::string(Buffer - 1, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
        {"a short line across the buffer", std::string(Buffer - 100, 'x') + "\r\n" + std::string(150, 'y') + "\r\nz",
         {std::string(255, 'x'), std::string(150, 'y'), "z"}},
        {"high bytes kept", "\xB3\xC4\x09\x0C\r\n", {"\xB3\xC4\x09\x0C"}},
    };
    for (const Case& c : cases) {
        writeFile("t.txt", c.bytes);
        EXPECT_EQ(readLines("T.TXT"), c.lines) << c.name;
    }
}

// Today's hosts write text in UTF-8: such a file reads as code page 437, one byte a character,
// so that the limits count characters. Any file that is not UTF-8 reads byte for byte.
TEST_F(TextFile, AUtf8TextReadsAsCodePage437AndAnyOtherFileByteForByte) {
    const std::string e = "\xC3\xA9";   // é, 0x82 in code page 437
    const std::string box = "\xE2\x94\x80";  // ─, 0xC4
    std::string manyE;
    for (int i = 0; i < 300; ++i) manyE += e;
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"Dutch", "Caf" + e + ", " + e + e + "n, ge\xC3\xAFnteresseerd, \xC3\xABn\r\nr\xC3\xBC" "ck\xC3\xB6l\n",
         {"Caf\x82, \x82\x82n, ge\x8Bnteresseerd, \x89n", "r\x81""ck\x94l"}},
        {"byte order mark left out", "\xEF\xBB\xBF" "Caf" + e + "\r\n", {"Caf\x82"}},
        {"byte order mark only once", "\xEF\xBB\xBF\xEF\xBB\xBFx", {"?x"}},
        {"box drawing and blocks", box + box + "\xE2\x94\x82\xE2\x96\x91", {"\xC4\xC4\xB3\xB0"}},
        {"look-alikes", "\xE2\x80\x9Cja\xE2\x80\x9D \xE2\x80\x98n\xE2\x80\x99 a\xE2\x80\x93" "b\xE2\x80\x94" "c\xC2\xA0" "d",
         {"\"ja\" 'n' a-b-c\xFF" "d"}},
        {"no look-alike: one question mark a character", "\xE2\x82\xAC 5, \xF0\x9F\x98\x80!, \xE6\x97\xA5\xE6\x9C\xAC",
         {"? 5, ?!, ??"}},
        {"the glyphs of control bytes are no characters of text", "\xE2\x99\xAA\xE2\x86\x92\xE2\x97\x8B\xE2\x98\xBA",
         {"????"}},
        {"a line of 255 characters is 255 bytes", std::string(254, 'a') + e + e + "\r\nz",
         {std::string(254, 'a') + "\x82", "z"}},
        {"a character across the buffer", std::string(Buffer - 1, 'x') + e + "\ny", {std::string(255, 'x'), "y"}},
        {"characters across the buffer", "x" + manyE + "\ny",
         {"x" + std::string(254, '\x82'), "y"}},
        {"characters across the end of the buffer", std::string(Buffer - 200, 'x') + "\n" + manyE + "\ny",
         {std::string(255, 'x'), std::string(255, '\x82'), "y"}},
        {"Ctrl-Z ends it; what follows does not count", "a" + e + "\x1A\xFF\xFE", {"a\x82"}},
        {"code page 437 box drawing", "\xDA\xC4\xC4\xBF\r\n\xB3\x82\xB3\r\n", {"\xDA\xC4\xC4\xBF", "\xB3\x82\xB3"}},
        {"one bad byte in UTF-8 text", "Caf" + e + "\r\nna\xEFve\r\n", {"Caf\xC3\xA9", "na\xEFve"}},
        {"a character cut off at the end", "Caf" + e + "\xC3", {"Caf\xC3\xA9\xC3"}},
        {"an overlong form", "Caf" + e + "\xC0\xAF", {"Caf\xC3\xA9\xC0\xAF"}},
        {"a byte order mark without other characters", "\xEF\xBB\xBFplain", {"plain"}},
    };
    for (const Case& c : cases) {
        writeFile("t.txt", c.bytes);
        EXPECT_EQ(readLines("T.TXT"), c.lines) << c.name;
    }
}

// The plain bytes of a line are looked at eight at a time: a line end, a Ctrl-Z, a character of
// more than one byte in UTF-8 text, and a code page 437 byte in any other file are each found at
// every place among them.
TEST_F(TextFile, EveryPlaceOfALineEndOrMarkInALine) {
    for (int at = 0; at < 20; ++at) {
        const std::string before(at, 'a');
        const std::string after(12, 'b');
        struct Case {
            const char* name;
            std::string bytes;
            Lines lines;
        };
        const Case cases[] = {
            {"CR", before + "\r" + after, {before, after}},
            {"LF", before + "\n" + after, {before, after}},
            {"CR LF", before + "\r\n" + after, {before, after}},
            {"Ctrl-Z", before + "\x1A" + after, at > 0 ? Lines{before} : Lines{}},
            {"UTF-8", before + "\xC3\xA9" + after, {before + "\x82" + after}},
            {"code page 437", before + "\xB3" + after, {before + "\xB3" + after}},
        };
        for (const Case& c : cases) {
            writeFile("t.txt", c.bytes);
            EXPECT_EQ(readLines("T.TXT"), c.lines) << c.name << " after " << at << " bytes";
        }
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
    // A terminal, by its own name and through a link.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string terminalPath = ptsname(terminal);
    ASSERT_EQ(symlink(terminalPath.c_str(), host("tty").c_str()), 0);
    std::string terminalDosPath = "Z:" + terminalPath;
    for (char& c : terminalDosPath) c = c == '/' ? '\\' : c;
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
        {terminalDosPath.c_str(), DosAccessDenied}, {"TTY", DosAccessDenied},  // but a terminal is none
    };
    for (const Case& c : cases) {
        DosTextFile file;
        EXPECT_EQ(dosOpenText(c.path, file), c.error) << c.path;
        dosClose(file);
    }
    close(terminal);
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
