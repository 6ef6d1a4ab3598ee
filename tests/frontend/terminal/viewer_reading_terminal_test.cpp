// The viewer stays in its user's hands while it reads, in a terminal (tmux): Esc ends a read that
// does not end (a pipe that stays open, a device without line ends) at once; a big file is read no
// further than its lines, and the holes of a sparse file not at all, so that a file of 16 GiB
// shows, or is refused for its 750th line, at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

constexpr off_t Hole = off_t{16} << 30;

std::string viewerPath() { return std::string(BUILD_DIR) + "/programs/txtview/txtview"; }

// `head`, then a hole of 16 GiB (zero bytes that take no room on the disk), then `tail`.
void writeSparse(const std::string& path, const std::string& head, const std::string& tail) {
    std::ofstream(path, std::ios::binary) << head;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(Hole) + head.size());
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
}

TEST(ViewerReading, EscEndsAReadThatDoesNotEnd) {
    const std::string dir = scratchDirectory("viewer-esc");
    struct Case {
        const char* name;
        std::string commandLine;
    };
    // The pipe's writer stays for at most 30 seconds, or until the test makes a file named done.
    const std::string stayingOpen =
        "(echo Regel een; i=0; while [ ! -e done ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done)";
    const Case cases[] = {
        {"a pipe that stays open", stayingOpen + " | { env -u VPC_DISPLAY " + viewerPath() + " -; echo EXIT=$?; }"},
        {"a device that never ends a line", "env -u VPC_DISPLAY " + viewerPath() + " /dev/zero; echo EXIT=$?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir + "/done");
        TmuxSession tmux(80, 25, "cd " + TmuxSession::quote(dir) + " && " + c.commandLine);
        ASSERT_TRUE(tmux.waitForRawMode());
        tmux.sendKeys("Escape");
        EXPECT_TRUE(tmux.waitForText("EXIT=0"));
        std::ofstream(dir + "/done") << "";
    }
}

TEST(ViewerReading, ABigFileIsReadNoFurtherThanItsLinesAndItsHolesNotAtAll) {
    const std::string dir = scratchDirectory("viewer-big");
    std::string lines;
    for (int i = 1; i <= 800; ++i) lines += "Regel " + std::to_string(i) + "\r\n";
    std::string lines8;
    for (int i = 1; i <= 800; ++i) lines8 += "Caf\xC3\xA9 " + std::to_string(i) + "\r\n";
    // A line of 16 GiB, most of it a hole, between two short ones; the text's first line shows.
    writeSparse(dir + "/GAT.TXT", "Regel een\r\n", "Regel drie\r\n");
    // 800 lines before the hole: refused once the 750th is read.
    writeSparse(dir + "/LANG.TXT", lines, "");
    writeSparse(dir + "/LANG8.TXT", lines8, "");
    // A UTF-8 file is UTF-8 up to its end, over the hole.
    writeSparse(dir + "/CAFE.TXT", "Caf\xC3\xA9 een\r\n", "\r\nCaf\xC3\xA9 drie\r\n");
    struct Case {
        const char* file;
        const char* shown;
    };
    const Case cases[] = {
        {"GAT.TXT", "Regel een"},
        {"LANG.TXT", "Te veel regels."},
        {"LANG8.TXT", "Te veel regels."},
        {"CAFE.TXT", "Caf\xC3\xA9 een"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TmuxSession tmux(80, 25, "cd " + TmuxSession::quote(dir) + " && env -u VPC_DISPLAY " + viewerPath() + " " +
                                     c.file + "; echo EXIT=$?");
        ASSERT_TRUE(tmux.waitForText(c.shown));
        if (std::string(c.shown) == "Te veel regels.") {
            EXPECT_TRUE(tmux.waitForText("EXIT=1"));
        } else {
            tmux.sendKeys("Escape");
            EXPECT_TRUE(tmux.waitForText("EXIT=0"));
        }
    }
}

}  // namespace
