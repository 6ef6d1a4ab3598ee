// What the display sends and takes when it gets the terminal back from a command: the modes set
// back with the cursor left where the command left it (fed to a real terminal emulator), and the
// terminal's answers to its questions, taken out of the key bytes whenever they come.
#include <gtest/gtest.h>

#include <string>

#include "frontend/terminal/terminal_answers.h"
#include "frontend/terminal/terminal_modes.h"
#include "support/emulated_terminal.h"

namespace {

using frontend::SideMargins;
using frontend::TerminalAnswers;

// A command leaves the cursor somewhere, in some mode; taking the terminal back leaves the cursor
// there, so that the key prompt follows the output, and what is written next is plain text.
TEST(TakingTheTerminalBack, TheCursorStaysWhereTheCommandLeftItAndTheModesAreTheDefaults) {
    struct Case {
        const char* name;
        std::string leftSet;  // written after the output, which leaves the cursor at row 3, column 6
        int column, row;      // where the cursor is then (0-based)
    };
    const Case cases[] = {
        {"nothing", "", 5, 2},
        {"a scroll region", "\x1b[2;10r\x1b[4;7H", 6, 3},
        {"origin mode in a scroll region", "\x1b[2;10r\x1b[?6h\x1b[3;4H", 3, 3},
        {"the line-drawing set", "\x1b(0", 5, 2},
        {"insert mode and colours", "\x1b[4h\x1b[1;31;44m", 5, 2},
        {"the alternate screen", "\x1b[?1049h\x1b[8;12H", 11, 7},
        {"the kitty protocol and modifyOtherKeys", "\x1b[>1u\x1b[>4;2m", 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatedTerminal terminal(40, 12);
        terminal.feed("one\r\ntwo\r\nthree" + c.leftSet);
        ASSERT_EQ(terminal.cursorColumn(), c.column);
        ASSERT_EQ(terminal.cursorRow(), c.row);
        terminal.feed(frontend::modes::DefaultsKeepingTheCursor);
        EXPECT_EQ(terminal.cursorColumn(), c.column);
        EXPECT_EQ(terminal.cursorRow(), c.row);
        // Text written now is plain text where the cursor is, and over what is there: not line
        // drawing, not inserted.
        terminal.feed("q");
        EXPECT_EQ(terminal.cellAt(c.column, c.row).character, 'q');
        terminal.feed("\x1b[1;1Hq");
        EXPECT_EQ(terminal.cellAt(0, 0).character, 'q');
        EXPECT_EQ(terminal.cellAt(1, 0).character, 'n');
        // A line end on the last row scrolls the whole screen: no scroll region is left.
        terminal.feed("\x1b[12;1Hbottom\r\n");
        EXPECT_EQ(terminal.cellAt(0, 10).character, 'b');
    }
}

TEST(TerminalAnswers, AnAnswerIsTakenOutWheneverItComesAndTheSentinelSaysAllIsIn) {
    TerminalAnswers answers;
    std::string out;
    answers.ask(out, frontend::SideMarginQuery);
    EXPECT_EQ(out, std::string(frontend::SideMarginQuery) + frontend::DeviceAttributesQuery);
    EXPECT_TRUE(answers.awaited());
    // Keys typed before the answers stay, in their order, around them.
    std::string bytes = "a\x1b[?69;2$yb";
    answers.take(bytes);
    EXPECT_EQ(bytes, "ab");
    EXPECT_EQ(answers.sideMargins(), SideMargins::Supported);
    EXPECT_TRUE(answers.awaited());
    bytes = "\x1b[A\x1b[?62;22;52c";
    answers.take(bytes);
    EXPECT_EQ(bytes, "\x1b[A");
    EXPECT_FALSE(answers.awaited());
}

TEST(TerminalAnswers, ATerminalWithoutSideMarginsAnswersOnlyTheSentinel) {
    TerminalAnswers answers;
    std::string out;
    answers.ask(out, frontend::SideMarginQuery);
    std::string bytes = "\x1b[?1;2c";
    answers.take(bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(answers.sideMargins(), SideMargins::Unsupported);
    EXPECT_FALSE(answers.awaited());
}

TEST(TerminalAnswers, ATerminalThatNeverAnswersIsNotWaitedForTwice) {
    TerminalAnswers answers;
    std::string out;
    answers.ask(out, frontend::SideMarginQuery);
    answers.giveUp();
    EXPECT_FALSE(answers.awaited());
    // What it sends after all is still no key.
    std::string bytes = "\x1b[?69;4$y\x1b[?6c";
    answers.take(bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(answers.sideMargins(), SideMargins::Unsupported);
    // Half an answer is left for the key decoder, which waits for the rest.
    bytes = "\x1b[?62;2";
    answers.take(bytes);
    EXPECT_EQ(bytes, "\x1b[?62;2");
}

}  // namespace
