// The menu program's logic allocates nothing on the heap: the desktop drawn, the main loop with
// its keys, a submenu, text pages and the quit question, all counted. A control case allocates
// in the middle of the same run and must be seen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "allocation_count.h"
#include "frontend/common/keys.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/board/machine.h"
#include "screen/desktop.h"
#include "screen/window.h"
#include "scripted_host.h"
#include "shell/host_files.h"
#include "shell/main_menu.h"
#include "shell/menu_file.h"
#include "shell/menu_table.h"
#include "shell/shell.h"

namespace {

namespace key = frontend::key;
using alloc_test::AllocationCount;
using alloc_test::ScriptedHost;

// Entry 1 opens a submenu whose second entry shows a page; entry 3 shows a page directly.
const char* const Menu =
    "MAIN\r\nTITLE=Geheugen\r\nMENUTITLE=Hoofdmenu\r\n"
    "MENU_A=Submenu\r\n"
    "MENU_=\r\n"
    "MENU_=Een pagina\r\n<TXT>Eerste regel uit [SRC]\r\n<TXT>Tweede regel\r\n"
    "MENU_=Nog een keuze\r\n"
    "SUB\r\n"
    "SUBMENU_A=Eerste\r\n"
    "SUBMENU_A=Pagina\r\n<TXT>Een regel in het submenu\r\n"
    "SUBMENU_A=Terug\r\n<ESC>\r\n"
    "END\r\n";

// Moves round the main menu (across the blank entry and the wrap), opens the submenu, shows its
// page, closes it, shows the main page, asks the quit question three times: Esc, then No by its
// letter, then Enter on Yes.
const std::vector<alloc_test::ScriptStep> MenuKeys = {
    {key::Down}, {key::Down}, {key::Down}, {key::Up}, {key::Up}, {key::Up},
    {key::Enter}, {key::Down}, {key::Enter}, {key::Space}, {key::Up}, {key::Up}, {key::Esc},
    {key::Down}, {key::Enter}, {key::Enter},
    {key::Esc}, {key::Right}, {key::Tab}, {key::Esc},
    {key::Esc}, {frontend::keystrokeOfCharacter('n')},
    {key::Esc}, {key::Enter}};

ScriptedHost host;
void* volatile Kept = nullptr;

// The screens the run went through, noted whenever the program waits for a key.
const char* const Landmarks[] = {"Hoofdmenu", "Terug", "Een regel in het submenu", "Eerste regel uit", "Wilt u stoppen?"};
constexpr int LandmarkCount = sizeof Landmarks / sizeof Landmarks[0];
bool Seen[LandmarkCount] = {};

bool screenShows(const char* text) {
    const uint8_t* cells = pc::machine().biosVideo.textMemory();
    for (int row = 0; row < 25; ++row)
        for (int x = 0; x < 80; ++x) {
            int n = 0;
            while (text[n] && x + n < 80 && cells[(row * 80 + x + n) * 2] == static_cast<uint8_t>(text[n])) ++n;
            if (!text[n]) return true;
        }
    return false;
}

void noteScreens(long) {
    for (int i = 0; i < LandmarkCount; ++i) Seen[i] = Seen[i] || screenShows(Landmarks[i]);
}

// The start-up from the desktop on, with the menu file loaded before counting begins (the
// virtual DOS looks files up with host strings).
class MenuRun : public ::testing::Test {
protected:
    HostDirectory dir;

    void SetUp() override {
        host = ScriptedHost{};
        host.steps = MenuKeys;
        pc::machine().powerOn(host);
        dir.write("PELLIDOR.DAT", Menu);
        const std::string program = dir.path() + "/pellidor";
        std::string argv0 = program;
        char* argv[] = {argv0.data(), nullptr};
        pc::bootDos(1, argv);
        MenuTable = MenuDefinition{};
        loadMenuFile(toText(dosPathOf(dir.path() + "/PELLIDOR.DAT")));
        ASSERT_EQ(MenuTable.groups[0].last, 4);
    }

    AllocationCount run() {
        alloc_test::startCounting();
        setupDesktop();
        drawTitleBox();
        drawMainWindow();
        MainSelection = 1;
        QuitFlag = false;
        runMainMenu();
        return alloc_test::stopCounting();
    }
};

TEST_F(MenuRun, DesktopMainLoopSubmenuPagesAndDialogAllocateNothing) {
    for (bool& seen : Seen) seen = false;
    host.onPoll = noteScreens;
    const AllocationCount counted = run();
    EXPECT_TRUE(QuitFlag);
    EXPECT_TRUE(host.usedUp());
    for (int i = 0; i < LandmarkCount; ++i) EXPECT_TRUE(Seen[i]) << "never on the screen: " << Landmarks[i];
    EXPECT_EQ(counted.news, 0);
    EXPECT_EQ(counted.mallocs, 0);
}

// The same run with one operator new and one malloc in the middle of it (at the tenth look at the
// keyboard, with the submenu open): exactly these two are counted.
TEST_F(MenuRun, AnAllocationInTheMiddleOfTheRunIsCounted) {
    host.onPoll = [](long poll) {
        if (poll != 10) return;
        Kept = new int(10);
        delete static_cast<int*>(Kept);
        void* (*volatile allocate)(size_t) = std::malloc;
        Kept = allocate(16);
        std::free(Kept);
    };
    const AllocationCount counted = run();
    EXPECT_TRUE(QuitFlag);
    EXPECT_TRUE(host.usedUp());
    EXPECT_EQ(counted.news, 1);
    EXPECT_EQ(counted.mallocs, 1);
}

}  // namespace
