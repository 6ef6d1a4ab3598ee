#include <gtest/gtest.h>

#include "frontend/headless/headless.h"
#include "pc/board/machine.h"
#include "pc/host/this_machine.h"
#include "pc/process/signals.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/ctrl_break.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/menu_notes.h"
#include "platform/ports.h"

namespace {

frontend::HeadlessHost host;

// Leaves as much behind as a program could: keys, a console window and colour, another mode, a
// moved cursor, registers written, frames gone by.
void useTheMachine() {
    pc::Machine& m = pc::machine();
    m.powerOn(host);
    m.keyboard.push(0x1C0D);
    m.keyboard.push(0x4800);
    m.keyboard.pendingScanCode = 0x48;
    consoleWindow() = WindowRect{10, 5, 40, 12};
    consoleSetTextAttr(0x1E);
    consoleWrite("text");
    biosSetVideoMode(7);
    biosSetCursorPosition(0, 3, 4);
    portOut(0x3D4, 0x0C);
    portOut(0x3D5, 0x12);
    portOut(0x3C4, 0x02);  // sequencer index
    portOut(0x3CE, 0x05);  // graphics controller index
    portOut(0x3C7, 0x10);  // DAC read index, one component read
    portIn(0x3C9);
    disableInterrupts();
    for (int i = 0; i < 100; ++i) portIn(0x3DA);
    m.programEnd.requestStop(3);
}

}  // namespace

TEST(PowerOn, EmptiesTheKeyboardBuffer) {
    useTheMachine();
    pc::machine().powerOn(host);
    EXPECT_TRUE(pc::machine().keyboard.empty());
    EXPECT_FALSE(keyboardHasKey());
}

TEST(PowerOn, StartsTheConsoleOverTheWholeScreenInLightGrey) {
    useTheMachine();
    pc::machine().powerOn(host);
    const WindowRect& w = consoleWindow();
    EXPECT_EQ(w.left, 0);
    EXPECT_EQ(w.top, 0);
    EXPECT_EQ(w.right, 79);
    EXPECT_EQ(w.bottom, 24);
    consoleGotoXY(1, 1);
    consoleWrite("A");
    EXPECT_EQ(peekByte(0xB800, 0), 'A');
    EXPECT_EQ(peekByte(0xB800, 1), 0x07);
}

TEST(PowerOn, SetsMode3WithTheCursorHome) {
    useTheMachine();
    pc::machine().powerOn(host);
    EXPECT_EQ(biosGetVideoMode(), 3);
    EXPECT_EQ(pc::machine().biosVideo.cursorRow(), 0);
    EXPECT_EQ(pc::machine().biosVideo.cursorColumn(), 0);
    EXPECT_EQ(pc::machine().vga.crtc.startAddress(), 0);
}

TEST(PowerOn, StartsEveryVgaIndexAnew) {
    useTheMachine();
    pc::machine().powerOn(host);
    EXPECT_EQ(portIn(0x3C4), 0) << "sequencer index";
    EXPECT_EQ(portIn(0x3CE), 0) << "graphics controller index";
    // The DAC reads from entry 0, red first: black.
    EXPECT_EQ(portIn(0x3C9), 0);
    EXPECT_EQ(portIn(0x3C9), 0);
    EXPECT_EQ(portIn(0x3C9), 0);
    // Then entry 1, blue (0,0,42).
    EXPECT_EQ(portIn(0x3C9), 0);
    EXPECT_EQ(portIn(0x3C9), 0);
    EXPECT_EQ(portIn(0x3C9), 42);
}

TEST(PowerOn, StartsTheClockAtZeroWithInterruptsOnAndNoStopPending) {
    useTheMachine();
    pc::machine().powerOn(host);
    EXPECT_EQ(pc::machine().clock.now(), 0u);
    EXPECT_EQ(pc::machine().clock.frame(), 0u);
    EXPECT_EQ(pc::machine().clock.stillFrames(), 0u);
    EXPECT_TRUE(pc::machine().cpu.bus.interruptsEnabled);
    EXPECT_FALSE(pc::machine().programEnd.stopRequested());
}

namespace {

void anotherHook() {}
bool anotherBreakHandler() { return true; }

}  // namespace

TEST(PowerOn, PutsTheRunTimesExitHookAloneOnTheChainAndNoBreakHandler) {
    pc::machine().powerOn(host);
    const DosExitHook runTime = dosExitHook();
    ASSERT_NE(runTime, nullptr);
    useTheMachine();
    dosSetExitHook(anotherHook);
    dosSetBreakHandler(anotherBreakHandler);
    pc::machine().powerOn(host);
    EXPECT_EQ(dosExitHook(), runTime);
    EXPECT_EQ(dosBreakHandler(), nullptr);
}

namespace {

int notesHeard = 0;
struct Hearing : pc::MenuNoteListener {
    void note(MenuNote, int, std::string_view) override { ++notesHeard; }
} hearNote;

}  // namespace

// What the process side keeps for the program: the child's process group (a group number that
// no process has: nothing is sent to it) and the listener to the menu's notes.
TEST(PowerOn, KnowsNoChildAndHasNobodyListeningToTheMenusNotes) {
    useTheMachine();
    pc::setChildGroup(999'999);
    pc::listenToMenuNotes(&hearNote);
    noteMenu(MenuNote::LineRead, 1);
    ASSERT_EQ(notesHeard, 1);
    pc::machine().powerOn(host);
    EXPECT_EQ(pc::childGroup(), 0);
    noteMenu(MenuNote::LineRead, 1);
    EXPECT_EQ(notesHeard, 1);
}
