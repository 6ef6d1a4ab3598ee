// The walk over an entry's action lines, on the machine: pages are counted by the keys they take.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/common/keys.h"
#include "screen/window.h"
#include "shell/actions.h"
#include "shell/menu_table.h"
#include "shell/shell.h"
#include "support/machine_fixture.h"

namespace {

namespace key = frontend::key;

// One action line: the menu item it belongs to and its text.
struct Line {
    uint16_t owner;
    const char* text;
};

class Walk : public MachineTest {
protected:
    // Resets the shared menu table, quit flag and last key, and sets the folder and drive that
    // [SRC] and [SRC_DRIVE] expand to.
    void SetUp() override {
        MachineTest::SetUp();
        MenuTable = MenuDefinition{};
        QuitFlag = false;
        LastKey = KeyRecord{};
        SourceDir = "C:\\MENU\\";
        SourceDrive = "C:";
    }
    // Lines go into action slots from 1 on; the count is set apart from the lines, so a test can
    // count fewer or more entries than it wrote.
    static void table(const std::vector<Line>& lines, int16_t actionCount) {
        for (size_t i = 0; i < lines.size(); ++i) {
            MenuTable.actions[i + 1].owner = lines[i].owner;
            MenuTable.actions[i + 1].text = lines[i].text;
        }
        MenuTable.actionCount = actionCount;
    }
    // Runs the walk for item with keys typed ahead; returns how many keys it took.
    static int walk(uint16_t item, const std::vector<uint16_t>& keys, uint8_t& leave) {
        machine().keyboard.clear();
        for (uint16_t k : keys) EXPECT_TRUE(machine().keyboard.push(k));
        runActions(item, leave);
        // Keys taken are those pushed minus those still waiting.
        return static_cast<int>(keys.size()) - machine().keyboard.count();
    }
};

TEST_F(Walk, WhichEntriesRun) {
    struct Case {
        const char* name;
        uint16_t item;
        std::vector<Line> lines;
        int16_t actionCount;
        int pages;  // keys taken
        bool quit;
        uint8_t leave;
    };
    // A page takes one key, so the key count is the page count; <END> sets QuitFlag and stops,
    // while <ESC> sets leave to 1 without taking a key.
    const std::vector<Case> cases = {
        {"the last counted entry runs too", 1, {{1, "<TXT>a"}, {1, "<txt>b"}}, 2, 2, false, 0},
        {"entry 1 runs with no count", 1, {{1, "<TXT>a"}}, 0, 1, false, 0},
        {"consecutive <TXT> lines make one page", 1, {{1, "<TXT>a"}, {1, "<TXT>b"}, {1, "<TXT>c"}}, 3, 1, false, 0},
        {"a page collects past the count", 1, {{1, "<TXT>a"}, {1, "<TXT>b"}, {1, "<txt>c"}}, 1, 1, false, 0},
        {"small letters open a page of their own", 1, {{1, "<txt>a"}, {1, "<tXt>b"}}, 2, 2, false, 0},
        {"pages of other items", 2, {{2, "<TXT>a"}, {1, "<TXT>b"}, {2, "<TXT>c"}}, 3, 2, false, 0},
        {"another action splits a page", 2, {{2, "<TXT>a"}, {2, "<XYZ>"}, {2, "<TXT>c"}}, 3, 2, false, 0},
        {"<END> stops the walk", 2, {{2, "<TXT>a"}, {2, "<END>"}, {2, "<txt>c"}}, 3, 1, true, 0},
        {"<ESC> stops the walk", 2, {{2, "<esc>ignored"}, {2, "<TXT>a"}}, 2, 0, false, 1},
        {"no > does nothing", 2, {{2, "<TXT"}, {2, "<DOS"}, {2, "<TXT>a"}}, 3, 1, false, 0},
        {"owner 0 never runs", 2, {{0, "<TXT>a"}, {0, "<END>"}}, 2, 0, false, 0},
        {"entries above the count do not", 2, {{2, "<TXT>a"}, {2, "<txt>b"}, {2, "<txt>c"}}, 2, 2, false, 0},
        {"an entry without actions", 3, {{1, "<TXT>a"}}, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        MenuTable = MenuDefinition{};
        table(c.lines, c.actionCount);
        QuitFlag = false;
        // Each case starts with Enter as the last key.
        LastKey = KeyRecord{KeyEnter, 0};
        uint8_t leave = 0;
        // Four Enters are more than any case uses, so the count shows how many pages the walk
        // opened.
        EXPECT_EQ(walk(c.item, {key::Enter, key::Enter, key::Enter, key::Enter}, leave), c.pages) << c.name;
        EXPECT_EQ(QuitFlag, c.quit) << c.name;
        EXPECT_EQ(leave, c.leave) << c.name;
    }
}

TEST_F(Walk, EscClosingAPageEndsTheWalkOtherKeysGoOn) {
    // Three lowercase lines make three pages.
    table({{1, "<txt>a"}, {1, "<txt>b"}, {1, "<txt>c"}}, 3);
    uint8_t leave = 0;
    // Esc closing the first page ends the walk after one key, leaving two Enters unread; any other
    // key closes a page and goes on, so the third page's Esc is the last key taken.
    EXPECT_EQ(walk(1, {key::Esc, key::Enter, key::Enter}, leave), 1);
    EXPECT_EQ(walk(1, {'x', key::Up, key::Esc, key::Enter}, leave), 3);
    // Esc on a page leaves the leave flag at 0, unlike an <ESC> action.
    EXPECT_EQ(leave, 0);
}

TEST_F(Walk, TheSixtiethEntryIsReachedWhenCounted) {
    // Slots 1 to 59 hold a non-page action, so only slot 60 can take a key.
    for (int i = 1; i <= 59; ++i) {
        MenuTable.actions[i].owner = 1;
        MenuTable.actions[i].text = "<XYZ>niets";
    }
    MenuTable.actions[60].owner = 1;
    MenuTable.actions[60].text = "<txt>laatste";
    uint8_t leave = 0;
    MenuTable.actionCount = 61;  // 60 lines and END
    EXPECT_EQ(walk(1, {key::Enter, key::Enter}, leave), 1);
    // With a count of 59 the walk stops before slot 60 and takes no key.
    MenuTable.actionCount = 59;
    EXPECT_EQ(walk(1, {key::Enter, key::Enter}, leave), 0);
}

TEST_F(Walk, PageScreenComesBackWithTheCallersWindow) {
    // The line's [SRC] expands through the SourceDir set in SetUp.
    table({{1, "<TXT>regel [SRC]"}}, 1);
    fillScreenWithPattern();
    setWindow(14, 12, 50, 5);
    const WindowRect before = currentWindow();
    uint8_t screen[4000];
    copyScreen(screen);
    uint8_t leave = 0;
    EXPECT_EQ(walk(1, {key::Enter}, leave), 1);
    uint8_t after[4000];
    copyScreen(after);
    // After its key closes the page, the walk puts back every screen byte and the caller's window.
    EXPECT_EQ(std::memcmp(screen, after, sizeof screen), 0);
    EXPECT_EQ(currentWindow().left, before.left);
    EXPECT_EQ(currentWindow().top, before.top);
    EXPECT_EQ(currentWindow().right, before.right);
    EXPECT_EQ(currentWindow().bottom, before.bottom);
}

}  // namespace
