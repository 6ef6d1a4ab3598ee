// The choice dialog: splitting its buttons, and the dialog itself on the machine's screen.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/common/keys.h"
#include "screen/desktop.h"
#include "screen/window.h"
#include "shell/dialog.h"
#include "shell/shell.h"
#include "support/machine_fixture.h"

namespace {

namespace key = frontend::key;

// Expected split of one tilde-separated button string: the labels, one hot letter per button and
// the width of the button row.
struct SplitCase {
    const char* buttons;
    std::vector<std::string> labels;
    std::string hotLetters;  // '-' for a button without one
    int rowWidth;
};

TEST(DialogButtonsSplit, LabelsHotLettersAndRowWidth) {
    // The cases fit two rules: a button's hot letter is its first capital after the first byte
    // that no earlier button has taken, so "xJBx" gets B because J is gone; and the row width is
    // the label lengths plus 2 per button, e.g. 3 + 4 + 2 * 2 = 11 for "Aap" and "Noot".
    for (const SplitCase& c : {
             SplitCase{"~[  Ja  ]~[  Nee ]~", {"[  Ja  ]", "[  Nee ]"}, "JN", 20},
             SplitCase{"[  Ja  ]~[  Nee ]~", {"[  Ja  ]", "[  Nee ]"}, "JN", 20},  // no leading tilde
             SplitCase{"~[  Ja  ]~[  Nee ]", {"[  Ja  ]", "[  Nee ]"}, "JN", 20},  // no closing tilde
             SplitCase{"~OK~", {"OK"}, "K", 4},                                    // never the first byte
             SplitCase{"~Aap~Noot~", {"Aap", "Noot"}, "--", 11},
             SplitCase{"~xJAx~xJBx~xJx~", {"xJAx", "xJBx", "xJx"}, "JB-", 17},  // the first to reach a letter
             SplitCase{"", {}, "", 0},
         }) {
        DialogButtons b;
        splitButtons(c.buttons, b);
        ASSERT_EQ(b.count, static_cast<int>(c.labels.size())) << c.buttons;
        for (int i = 0; i < b.count; ++i) {
            EXPECT_EQ(b.labels[i].view(), c.labels[static_cast<size_t>(i)]) << c.buttons;
            EXPECT_EQ(b.hotLetters[i] ? static_cast<char>(b.hotLetters[i]) : '-', c.hotLetters[static_cast<size_t>(i)])
                << c.buttons << " button " << i + 1;
        }
        EXPECT_EQ(b.rowWidth, c.rowWidth) << c.buttons;
    }
}

TEST(DialogButtonsSplit, LongLabelIsCountedButKeepsTwentyFourBytes) {
    DialogButtons b;
    // A 30-byte label is stored as its first 24 bytes, but the row width still counts all 30: 30 +
    // 2 = 32.
    splitButtons(Text255(std::string_view("~" + std::string(30, 'x') + "~")), b);
    ASSERT_EQ(b.count, 1);
    EXPECT_EQ(b.labels[0].size(), 24);
    EXPECT_EQ(b.rowWidth, 32);
}

TEST(DialogButtonsSplit, ButtonsPastTheSixteenthAreLeftOut) {
    std::string buttons;
    // Twenty buttons "B0" to "B19" with no closing tilde; splitting stops at MaxDialogButtons, and
    // the sixteenth label is "B15".
    for (int i = 0; i < 20; ++i) buttons += "~B" + std::to_string(i);
    DialogButtons b;
    splitButtons(Text255(std::string_view(buttons)), b);
    EXPECT_EQ(b.count, MaxDialogButtons);
    EXPECT_EQ(b.labels[15].view(), "B15");
}

class Dialog : public MachineTest {
protected:
    // Each test starts from a patterned screen, a 52 by 20 window at column 14 row 5, a status
    // length of 0 and QuitFlag off.
    void SetUp() override {
        MachineTest::SetUp();
        fillScreenWithPattern();
        setWindow(14, 5, 52, 20);
        LastStatusLength = 0;
        QuitFlag = false;
    }
};

TEST_F(Dialog, QuitQuestionAnswers) {
    struct Case {
        std::vector<uint16_t> keys;
        bool quit;
    };
    // Enter and Space answer yes, j and n choose by hot letter with or without a scan byte, Esc
    // answers no, and Tab, Shift-Tab and the arrows move between the two buttons with wrap-around,
    // so two Tabs or two Lefts land back on the first.
    for (const Case& c : {
             Case{{key::Enter}, true},
             Case{{key::Space}, true},
             Case{{key::Right, key::Enter}, false},
             Case{{'j'}, true},
             Case{{'J' | 0x2400}, true},
             Case{{'n'}, false},
             Case{{'N' | 0x3100}, false},
             Case{{key::Esc}, false},
             Case{{key::F1, key::Up, 'x', 'j'}, true},  // keys that mean nothing keep it open
             Case{{key::Tab, key::Tab, key::Enter}, true},
             Case{{key::ShiftTab, key::Enter}, false},
             Case{{key::Left, key::Left, key::Enter}, true},
         }) {
        fillScreenWithPattern();
        uint8_t before[4000];
        copyScreen(before);
        const WindowRect window = currentWindow();
        // QuitFlag starts opposite to the expected answer, so each case shows that askQuit set it.
        QuitFlag = !c.quit;
        for (uint16_t k : c.keys) ASSERT_TRUE(machine().keyboard.push(k));
        askQuit();
        EXPECT_EQ(QuitFlag, c.quit) << "keys " << c.keys.size();
        // Every typed key is read by the dialog.
        EXPECT_TRUE(machine().keyboard.empty());
        uint8_t after[4000];
        copyScreen(after);
        // Everything outside the status row is as it was.
        EXPECT_EQ(std::memcmp(before, after, 24 * 160), 0);
        EXPECT_EQ(currentWindow().left, window.left);
        EXPECT_EQ(currentWindow().bottom, window.bottom);
    }
}

TEST_F(Dialog, DefaultButtonOutsideTheRowWraps) {
    struct Case {
        uint16_t defaultButton;
        uint16_t result;
    };
    // With three buttons, a default of 4 wraps to button 1 and 0 to button 3, while 2 and 3 stand;
    // Enter returns the default.
    for (const Case c : {Case{4, 1}, Case{0, 3}, Case{2, 2}, Case{3, 3}}) {
        type({key::Enter});
        EXPECT_EQ(choiceDialog("Titel", "Regel een\rRegel twee", "~Aap~Noot~Mies~", c.defaultButton, 0x4A, 0x4F), c.result);
    }
}

TEST_F(Dialog, OneButtonHintAndThreeLineWindow) {
    type({key::Enter});
    // The status row keeps the dialog's hint after it closes.
    EXPECT_EQ(choiceDialog("", "een\r\rdrie", "~OK~", 1, 0x4A, 0x4F), 1);
    std::string status;
    // The 18-byte hint is centred on columns 32 to 49.
    for (int x = 32; x <= 49; ++x) status += static_cast<char>(charAt(x, 25));
    EXPECT_EQ(status, "Druk op [Enter]...");
}

}  // namespace
