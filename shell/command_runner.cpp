/*
 * Runs an action line's command through the DOS command interpreter, then gives back the menu
 * screen. runCommand expands placeholders and saves all 2000 cells into OverlayRegion. It then
 * switches to StartVideoMode and echoes the command. A whole command is executed as "/c command"
 * followed by a carriage return, with dosSwapVectors called before and after dosExec. Afterwards
 * it reports any failure, rebuilds the desktop and copies the saved cells back.
 */
#include "shell/command_runner.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/shared/video.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"
#include "shell/colours.h"
#include "shell/placeholders.h"
#include "shell/shell.h"

namespace {

// Looks for the interpreter in this order: COMSPEC, then COMMAND.COM searched along PATH, then
// COMMAND.COM in the current drive's root.
Text255 findInterpreter() {
    Text255 path = dosGetEnv("COMSPEC");
    if (path.empty()) path = dosFileSearch("COMMAND.COM", dosGetEnv("PATH"));
    if (path.empty()) path = "\\COMMAND.COM";
    return path;
}

void reportFailure(int error, const Text255& command) {
    consoleWrite("\r\n");
    consoleSetTextAttr(ConsoleAttr);
    if (error == DosFileNotFound) {
        consoleWriteLine("Fout: COMMAND.COM niet gevonden.");
    } else if (error == DosNotEnoughMemory) {
        consoleWriteLine("Fout: Onvoldoende geheugen.");
    } else {
        Text255 line = "Fout bij het uitvoeren van: ";
        consoleWrite(line.view());
        consoleWriteLine(command.view());
    }
}

void askForKey() {
    consoleSetTextAttr(ConsoleBrightAttr);
    consoleWrite("\r\nDruk op een toets...");
    consoleFlush();
    consoleSetTextAttr(ConsoleAttr);
    readKey();
}

}  // namespace

bool expandCommand(const Text255& argument, bool lineWhole, Text255& command) {
    command = argument;
    const bool cut = expandPlaceholders(command);
    // A command that is not whole, cut in the menu file, expanded or in the tail with its "/c "
    // and carriage return, is not run at all: a cut command could do something else than the
    // menu says.
    constexpr int TailExtra = 4;
    // TailExtra counts the 3 bytes of "/c " and the carriage return. For example, a 252-byte
    // command needs 256 bytes and is refused.
    return lineWhole && !cut && command.size() + TailExtra <= 255;
}

void runCommand(const Text255& argument, bool askKey, bool lineWhole) {
    Text255 command;
    const bool whole = expandCommand(argument, lineWhole, command);

    WindowRect callerWindow, wholeScreen;
    saveWindow(callerWindow);
    setWindow(1, 1, 80, 25);
    // With the window set to the whole screen, this saves all 4000 bytes of the text screen.
    saveRows(OverlayRegion);
    saveWindow(wholeScreen);

    setVideoMode(StartVideoMode);
    consoleSetTextAttr(ConsoleBrightAttr);
    consoleWriteLine(command.view());
    consoleSetTextAttr(ConsoleAttr);

    int error = DosOk;
    if (!whole) {
        // -1 matches neither DOS code checked in reportFailure, so it prints the general message
        // with the command, then asks for a key.
        error = -1;
    } else {
        const Text255 interpreter = findInterpreter();
        Text255 tail = "/c ";
        tail.append(command);
        tail.append(static_cast<uint8_t>(0x0D));
        // The two swaps surround dosExec, so the state before the first swap is back once the
        // child returns.
        dosSwapVectors();
        error = dosExec(interpreter, tail);
        dosSwapVectors();
    }
    if (error != DosOk) reportFailure(error, command);
    if (askKey || error != DosOk) askForKey();

    setVideoMode(3);
    // The mode set resets the palette, so setupDesktop loads it again. The saved cells are copied
    // over its backdrop only after the whole-screen window is current again.
    setupDesktop();
    restoreWindow(wholeScreen);
    restoreRows(OverlayRegion);
    restoreWindow(callerWindow);
}
