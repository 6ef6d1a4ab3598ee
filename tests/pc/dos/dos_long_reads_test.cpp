// Reads that take long: the holes of a sparse file passed over unread, the code page decided at
// the first byte of the upper half (also in the rest of a line passed over), and the program's read
// watch called while a read waits or goes on, and not before.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos_fixture.h"

namespace {

// On a display a person watches (a real clock), where DOS calls the read watch.
class LongReads : public DosTree {
protected:
    pc::Host& display() override {
        struct Watched : frontend::HeadlessHost {
            bool realTime() const override { return true; }
        };
        static Watched watched;
        return watched;
    }
};
using HeadlessReads = DosTree;
using Lines = std::vector<std::string>;

constexpr std::uintmax_t Hole = std::uintmax_t{8} << 30;

struct LineRead {
    std::string text;
    int32_t length;  // in the file, before any cut
};

std::vector<LineRead> readLines(const char* path) {
    DosTextFile file;
    EXPECT_EQ(dosOpenText(path, file), DosOk) << path;
    std::vector<LineRead> lines;
    while (!dosEndOfFile(file) && lines.size() < 100) {
        Text255 line;
        EXPECT_EQ(dosReadLine(file, line), DosOk);
        lines.push_back({std::string(line.view()), file.lineLength});
    }
    dosClose(file);
    return lines;
}

Lines textsOf(const std::vector<LineRead>& lines) {
    Lines texts;
    for (const LineRead& line : lines) texts.push_back(line.text);
    return texts;
}

TEST_F(LongReads, TheHolesOfASparseFileAreZeroBytesPassedOverUnread) {
    // A line of 8 GiB of zero bytes with text at its end, and a last line after it. Read, it would
    // take a minute or more; passed over, it takes no time (a hang here is the fault).
    std::ofstream(host("sparse.txt"), std::ios::binary) << "first\r\n";
    std::filesystem::resize_file(host("sparse.txt"), 7 + Hole);
    std::ofstream(host("sparse.txt"), std::ios::binary | std::ios::app) << "end of it\r\nlast";
    const std::vector<LineRead> lines = readLines("SPARSE.TXT");
    EXPECT_EQ(textsOf(lines), (Lines{"first", std::string(255, '\0'), "last"}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].length, INT32_MAX);  // 8 GiB and 9 bytes, counted as far as the count goes
    // A hole at the end of a file: the file ends in zero bytes.
    std::ofstream(host("tail.txt"), std::ios::binary) << "only\r\n" << std::string(300, 'x');
    std::filesystem::resize_file(host("tail.txt"), 306 + (std::uintmax_t{1} << 30));
    EXPECT_EQ(textsOf(readLines("TAIL.TXT")), (Lines{"only", std::string(255, 'x')}));
}

// The code page is decided at the first byte of the upper half, from there to the end of the file:
// as the whole file decides it, wherever that byte lies.
TEST_F(LongReads, TheCodePageIsDecidedAtTheFirstByteOfTheUpperHalf) {
    const std::string e = "\xC3\xA9";  // é, 0x82 in code page 437
    const std::string longLine(300, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
        int32_t firstLength;
    };
    const Case cases[] = {
        {"after lines of ASCII", "plain\r\nplain\r\ncaf" + e + "\r\n", {"plain", "plain", "caf\x82"}, 5},
        {"in the rest of a long line, UTF-8", longLine + e + "\r\ncaf" + e, {std::string(255, 'a'), "caf\x82"}, 301},
        {"in the rest of a long line, not UTF-8", longLine + "\xFF\r\ncaf" + e, {std::string(255, 'a'), "caf" + e}, 301},
        {"a bad byte at the end", "caf" + e + "\r\n" + longLine + "\r\n\xFF", {"caf" + e, std::string(255, 'a'), "\xFF"}, 5},
    };
    for (const Case& c : cases) {
        writeFile("t.txt", c.bytes);
        const std::vector<LineRead> lines = readLines("T.TXT");
        EXPECT_EQ(textsOf(lines), c.lines) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines[0].length, c.firstLength) << c.name;
    }
    // A UTF-8 file with a hole: the hole's zero bytes are text, and what follows decides.
    for (const auto& [tail, last] : {std::pair<std::string, std::string>{"caf" + e, "caf\x82"}, {"\xFF", "\xFF"}}) {
        std::ofstream(host("hole.txt"), std::ios::binary) << "caf" + e + "\r\n";
        std::filesystem::resize_file(host("hole.txt"), 6 + Hole);
        std::ofstream(host("hole.txt"), std::ios::binary | std::ios::app) << "\r\n" << tail;
        const Lines lines = textsOf(readLines("HOLE.TXT"));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], last == "\xFF" ? "caf" + e : "caf\x82");
        EXPECT_EQ(lines[2], last);
    }
}

int WatchCalls = 0;
int PipeWriter = -1;

void countCalls() { ++WatchCalls; }
// The third look lets the pipe's writer write its line and close.
void writeAtTheThirdLook() {
    if (++WatchCalls != 3 || PipeWriter < 0) return;
    EXPECT_EQ(write(PipeWriter, "late line\r\n", 11), 11);
    close(PipeWriter);
    PipeWriter = -1;
}

TEST_F(LongReads, TheReadWatchIsCalledWhileAReadWaitsOrGoesOnLong) {
    // A short file: never.
    WatchCalls = 0;
    dosSetReadWatch(countCalls);
    writeFile("short.txt", "a\r\nb\r\n");
    EXPECT_EQ(textsOf(readLines("SHORT.TXT")), (Lines{"a", "b"}));
    EXPECT_EQ(WatchCalls, 0);
    // A line of 5 MiB: after each mebibyte passed.
    writeFile("long.txt", std::string(5 << 20, 'x') + "\r\nend");
    EXPECT_EQ(textsOf(readLines("LONG.TXT")), (Lines{std::string(255, 'x'), "end"}));
    EXPECT_GE(WatchCalls, 4);
    EXPECT_LE(WatchCalls, 5);
    // A pipe that keeps the read waiting: from 100 ms on, at each of its steps, until its writer
    // writes.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    PipeWriter = ends[1];
    WatchCalls = 0;
    dosSetReadWatch(writeAtTheThirdLook);
    const std::string path = "Z:\\PROC\\" + std::to_string(getpid()) + "\\FD\\" + std::to_string(ends[0]);
    EXPECT_EQ(textsOf(readLines(path.c_str())), (Lines{"late line"}));
    EXPECT_EQ(WatchCalls, 3);
    close(ends[0]);
    dosSetReadWatch(nullptr);
}

// Headless, the keys are a script: the watch is never called, and the script's keys stay the
// program's however long a read takes.
TEST_F(HeadlessReads, TheReadWatchIsNeverCalled) {
    WatchCalls = 0;
    dosSetReadWatch(countCalls);
    writeFile("long.txt", std::string(3 << 20, 'x') + "\r\nend");
    EXPECT_EQ(textsOf(readLines("LONG.TXT")), (Lines{std::string(255, 'x'), "end"}));
    EXPECT_EQ(WatchCalls, 0);
    dosSetReadWatch(nullptr);
}

}  // namespace
