// The viewer in a terminal larger than its picture: while it scrolls, the cells beside and below
// the centred 80 x 25 picture are never touched, and what it shows is always a whole, ordered view.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "e2e_support.h"

namespace {

// A text whose lines say their own number, so that a view can be checked for order.
std::string numberedText(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "Regel " + std::to_string(i) + " van de tekst\r\n";
    return text;
}

// The number the view's text row `row` shows, or -1.
int lineNumberAt(const Grid& screen, int left, int top, int row) {
    std::string text;
    for (int c = 0; c < 20; ++c) text += static_cast<char>(screen[static_cast<size_t>(top + row)][static_cast<size_t>(left + c)].glyph);
    if (text.rfind("Regel ", 0) != 0) return -1;
    return std::atoi(text.c_str() + 6);
}

TEST(TxtviewInTerminal, ScrollingTouchesOnlyThePicturesOwnCells) {
    struct SizeCase {
        int columns, rows;
    };
    const std::string dir = scratchDirectory("txtview-margins");
    std::ofstream(dir + "/TEKST.TXT", std::ios::binary) << numberedText(600);
    const std::string txtview = std::string(BUILD_DIR) + "/programs/txtview/txtview";
    for (const SizeCase& size : {SizeCase{100, 30}, SizeCase{81, 27}}) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        const int left = (size.columns - 80) / 2, top = (size.rows - 25) / 2;
        TmuxSession tmux(size.columns, size.rows,
                         "cd " + TmuxSession::quote(dir) + " && env -u VPC_DISPLAY COLORTERM=truecolor " + txtview +
                             " TEKST.TXT");
        ASSERT_TRUE(tmux.waitForText("Regel 1 van"));
        for (int i = 0; i < 6; ++i) tmux.sendKeys("Down");
        int firstTop = -1, lastTop = -1;
        // Looked at while it glides, until it has moved a few rows (a hang alone runs out the wait).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until && !(firstTop > 0 && lastTop > firstTop + 3)) {
            const Grid screen = parseCapture(tmux.capture(true), size.columns, size.rows);
            for (int r = 0; r < size.rows; ++r)
                for (int c = 0; c < size.columns; ++c) {
                    const bool inside = r >= top && r < top + 25 && c >= left && c < left + 80;
                    if (!inside)
                        ASSERT_EQ(screen[static_cast<size_t>(r)][static_cast<size_t>(c)], GridCell{})
                            << "column " << c + 1 << ", row " << r + 1 << ": "
                            << describe(screen[static_cast<size_t>(r)][static_cast<size_t>(c)]);
                }
            // The rows above the status row show consecutive lines.
            const int shownTop = lineNumberAt(screen, left, top, 0);
            if (shownTop > 0) {
                for (int row = 1; row < 24; ++row)
                    ASSERT_EQ(lineNumberAt(screen, left, top, row), shownTop + row) << "text row " << row;
                if (firstTop < 0) firstTop = shownTop;
                lastTop = shownTop;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        EXPECT_GT(lastTop, firstTop + 3) << "the view scrolled";
        tmux.sendKeys("Escape");
    }
}

}  // namespace
