// A small program for the terminal display's end-to-end tests: it draws through the screen layer
// (the desktop, a framed window with a highlight bar, the status line), writes console text before
// and after the picture, runs a child program the way the menu's command runner does, and leaves
// a banner on the top rows at the end.
//
//   terminal_probe            the menu: Up/Down move the bar, Enter on "Run a command" runs
//                             $PROBE_COMMAND (default: ls /), g shows all 256 glyphs, c shows
//                             the cursor at column 31 of row 21, h hides it, Esc ends
//   terminal_probe --console  console text only, a key ends it
//   terminal_probe --blank    a video mode set, then the blank screen for 20 frames (waiting for
//                             each vertical retrace), then a key ends it
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/boot/boot.h"
#include "pc/board/machine.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/ports.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "platform/shared/video.h"
#include "screen/window.h"

namespace {

constexpr const char* Banner = "Probe 1.0 - the terminal display's test program";
constexpr int EntryCount = 5;
const char* const Entries[EntryCount] = {
    "First entry",
    "Caf\x82 cr\x8Ame \x10\x11 \x1b[2J\x1b]0;owned\x07 end",  // é ê ► ◄ and ESC, CSI, OSC, BEL
    "Blinking entry",
    "Run a command",
    "Last entry",
};
int selection = 1;
DosExitHook previousHook = nullptr;

void exitHandler() {
    setWindow(1, 1, 80, 25);
    setVideoMode(3);
    dosSetExitHook(previousHook);
}

Text255 hex(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return Text255(text);
}

void drawMenu() {
    setWindow(16, 8, 50, EntryCount + 4);
    drawShadow();
    clearWindow(' ', 0x3F);
    drawFrame(" Probe ", BlockFrame, 0x3E, 0x3B);
    for (int i = 1; i <= EntryCount; ++i) {
        const uint8_t attr = i == selection ? 0x1F : (i == 3 ? 0xBC : 0x3C);
        fillAt(2, static_cast<uint8_t>(i + 1), 46, ' ', attr);
        if (i == selection) {
            fillAt(4, static_cast<uint8_t>(i + 1), 1, 0x10, attr);
            fillAt(45, static_cast<uint8_t>(i + 1), 1, 0x11, attr);
        }
        Text255 caption(" ");
        caption.append(Entries[i - 1]);
        caption.append(" ");
        writeCentred(static_cast<uint8_t>(i + 1), caption, attr);
    }
}

void showAllGlyphs() {
    setWindow(1, 1, 80, 25);
    for (int byte = 0; byte < 256; ++byte)
        fillAt(static_cast<uint8_t>(9 + byte % 64), static_cast<uint8_t>(2 + byte / 64), 1,
               static_cast<uint8_t>(byte), 0x0F);
}

void runCommand() {
    const char* command = std::getenv("PROBE_COMMAND");
    if (!command) command = "ls /";
    setWindow(1, 1, 80, 25);
    saveRows(OverlayRegion);
    setVideoMode(3);
    consoleSetTextAttr(0x0F);
    consoleWriteLine(command);
    consoleSetTextAttr(0x07);
    pc::Machine& machine = pc::machine();
    machine.host().lending.childStarting(machine.screen);
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    machine.host().lending.childEnded(machine.screen);
    consoleSetTextAttr(0x0F);
    consoleWrite("\r\nDruk op een toets...");
    consoleFlush();
    consoleSetTextAttr(0x07);
    readKey();
    setVideoMode(3);
    setupDesktop();
    restoreRows(OverlayRegion);
}

[[noreturn]] void endWithBanner() {
    setVideoMode(3);
    dosSetExitHook(previousHook);
    consoleSetTextAttr(0x07);
    consoleClear();
    setWindow(1, 1, 80, 3);
    drawFrame(" Probe ", DoubleFrame, 0x1F, 0x17);
    clearWindow(' ', 0x17);
    writeAt(3, 1, Banner, 0x17);
    consoleDelay(15);
    consoleWindow() = WindowRect{};
    consoleGotoXY(1, 4);
    dosTerminate(0);
}

}  // namespace

int main(int argc, char** argv) {
    frontend::bootMachine(argc, argv);
    consoleWriteLine(Banner);
    if (argc > 1 && std::strcmp(argv[1], "--console") == 0) {
        consoleWrite("Glyphs: \x01\x02\x1b\x7f\xb0\xdb and a line feed alone:\n");
        consoleWriteLine("here. Press a key.");
        readKey();
        consoleWriteLine("Key taken.");
        dosTerminate(0);
    }
    if (argc > 1 && std::strcmp(argv[1], "--blank") == 0) {
        biosSetVideoMode(3);
        for (int frame = 0; frame < 20; ++frame) {
            while (portIn(0x3DA) & 0x08) {
            }
            while (!(portIn(0x3DA) & 0x08)) {
            }
        }
        readKey();
        dosTerminate(0);
    }
    setupDesktop();
    previousHook = dosExitHook();
    dosSetExitHook(exitHandler);
    Text255 status("Key none");
    for (;;) {
        drawMenu();
        showStatus(status);
        // The whole keystroke, scan code and character, so the tests see what the keyboard gave.
        const uint16_t keystroke = pc::machine().biosKeyboard.waitKeystroke();
        LastKey.character = static_cast<uint8_t>(keystroke & 0xFF);
        LastKey.scan = static_cast<uint8_t>(keystroke >> 8);
        status = "Key ";
        status.append(hex(keystroke).view());
        if (LastKey.character == 0 && LastKey.scan == ScanUp) selection = selection == 1 ? EntryCount : selection - 1;
        else if (LastKey.character == 0 && LastKey.scan == ScanDown) selection = selection % EntryCount + 1;
        else if (LastKey.character == KeyEnter && selection == 4) runCommand();
        else if (LastKey.character == 'g') showAllGlyphs();
        else if (LastKey.character == 'c') biosSetCursorPosition(0, 20, 30);
        else if (LastKey.character == 'h') hideCursor();
        else if (LastKey.character == KeyEsc) endWithBanner();
    }
}
