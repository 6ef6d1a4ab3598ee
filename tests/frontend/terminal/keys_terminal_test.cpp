// Keys as a terminal sends them and as a user types them: Alt with a key arrives as an Esc in one
// write with the key's bytes and is passed over, not read as Esc and then the key; keys typed
// before the program has the terminal, or while a command runs that does not read them, are kept.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

TEST(KeysInTerminal, AltWithAKeyIsNeitherEscNorTheKey) {
    const MenuFolder folder("keys-alt", demoMenu());
    TmuxSession tmux(80, 25, folder.inTerminal() + "; echo EXIT=$?");
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    // tmux sends each as one write: ESC and the key's bytes (M-Up also as CSI 1;3A).
    for (const char* key : {"M-Enter", "M-x", "M-Escape", "M-Up", "M-F1", "M-Space"}) tmux.sendKeys(key);
    tmux.sendKeys("Down");
    // Only the Down took effect: no quit dialog, no submenu, the highlight one row down.
    expectScreen(tmux, 80, 25, folder.reference("Down"));
    // A lone Esc is still the Esc key.
    tmux.sendKeys("Escape");
    ASSERT_TRUE(tmux.waitForText("Wilt u stoppen?"));
    tmux.sendKeys("Enter");
    EXPECT_TRUE(tmux.waitForText("EXIT=0"));
}

TEST(KeysInTerminal, KeysTypedBeforeTheProgramHasTheTerminalAreKept) {
    const MenuFolder folder("keys-ahead", demoMenu());
    const std::string go = folder.path() + "/go";
    // The program starts only once the keys are typed (and echoed by the terminal's line mode).
    TmuxSession tmux(80, 25, "while [ ! -e " + TmuxSession::quote(go) + " ]; do sleep 0.05; done; " + folder.inTerminal());
    tmux.sendKeys("Down");
    tmux.sendKeys("Down");
    ASSERT_TRUE(tmux.waitForText("^[[B^[[B"));
    std::ofstream(go) << "";
    expectScreen(tmux, 80, 25, folder.reference("Down,Down"));
}

TEST(KeysInTerminal, KeysTypedWhileACommandRunsThatDoesNotReadThemReachTheMenu) {
    const MenuFolder folder("keys-during-command",
                            "MAIN\r\nTITLE=Toetsen\r\nMENUTITLE=Menu\r\nMENU_=Wachten\r\n<CMD>sh wait.sh\r\n"
                            "MENU_=Twee\r\n<END>\r\nMENU_=Drie\r\n<END>\r\nMENU_=Vier\r\n<END>\r\nEND\r\n");
    const std::string go = folder.path() + "/go";
    std::ofstream(folder.path() + "/wait.sh") << "echo WACHT\nwhile [ ! -e go ]; do sleep 0.05; done\n";
    TmuxSession tmux(80, 25, folder.inTerminal());
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("WACHT"));
    for (int i = 0; i < 3; ++i) tmux.sendKeys("Down");
    ASSERT_TRUE(tmux.waitForText("^[[B^[[B^[[B"));
    std::ofstream(go) << "";
    // Back in the menu, the three keys move the highlight to the last entry.
    expectScreen(tmux, 80, 25, folder.reference("Down,Down,Down"));
}

}  // namespace
