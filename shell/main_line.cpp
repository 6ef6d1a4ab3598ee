/*
 * Runs the program in three steps: startUp reads the paths and the menu file, draws the desktop
 * and sets exitHandler as the DOS exit hook, runMainMenu loops until QuitFlag is set, and
 * endWithBanner restores the start-up video mode and the earlier hook before ending with code 0.
 * The earlier hook is kept in PreviousExitHook, so that both the normal end and exitHandler can
 * put it back.
 */
#include "shell/main_line.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/shared/upper_copy.h"
#include "platform/shared/video.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"
#include "shell/colours.h"
#include "shell/main_menu.h"
#include "shell/menu_file.h"
#include "shell/shell.h"

namespace {

// The exit hook in force before exitHandler: the run time's own.
DosExitHook PreviousExitHook = nullptr;

// Gives the 1-based position of the last such byte, or 0 when there is none: for
// "C:\MENU\PROG.EXE" and '.' it gives 13.
int lastPosition(const Text255& text, char byte) {
    const size_t at = text.view().rfind(byte);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void startUp() {
    PreviousExitHook = dosExitHook();
    consoleWriteLine(BannerLine);
    DestDir.clear();
    // BIOS video mode 7 is the monochrome text mode, whose text memory lies at a different
    // segment.
    VideoMemory = peekByte(BiosDataSegment, BiosVideoModeOffset) == 7 ? MonoTextSegment : ColourTextSegment;
    if (!isVga()) {
        consoleWriteLine("VGA vereist!");
        dosTerminate(CannotStartExitCode);
    }
    takeProgramPaths();
    loadMenuFile(MenuFileName);
    // This is read before setupDesktop changes the mode, so that both ending routes can return to
    // it.
    StartVideoMode = getVideoMode();
    setupDesktop();
    dosSetExitHook(exitHandler);
    drawTitleBox();
    drawMainWindow();
    MainSelection = 1;
    QuitFlag = false;
}

[[noreturn]] void endWithBanner() {
    setVideoMode(StartVideoMode);
    dosSetExitHook(PreviousExitHook);
    consoleSetTextAttr(ConsoleAttr);
    consoleClear();
    setWindow(1, 1, 80, 3);
    drawFrame(" Pellidor ", DoubleFrame, BannerTitleAttr, BannerAttr);
    clearWindow(0x20, BannerAttr);
    writeAt(3, 1, BannerLine, BannerAttr);
    consoleDelay(15);
    setWindow(1, 1, 80, 25);
    consoleGotoXY(1, 4);
    dosTerminate(0);
}

}  // namespace

Text255 menuFileNameOf(const Text255& programPath) {
    Text255 name = programPath;
    const int stop = lastPosition(name, '.');
    // Only a full stop after the last backslash starts an extension: "C:\PROG.EXE" gives
    // "C:\PROG.DAT", while "C:\A.B\PROG" gives "C:\A.B\PROG.DAT".
    if (stop > lastPosition(name, '\\')) {
        name.truncate(stop);
        name.append("DAT");
    } else {
        name.append(".DAT");
    }
    return name;
}

void takeProgramPaths() {
    SourceDir = upperCopy(dosFullPath(dosProgramPath()));
    MenuFileName = menuFileNameOf(SourceDir);
    // A menu file named on the command line: its folder stands for the program's.
    if (dosArgumentCount() >= 1) {
        MenuFileName = upperCopy(dosFullPath(dosArgument(1)));
        SourceDir = MenuFileName;
    }
    SourceDrive = SourceDir;
    // This keeps everything through the last backslash and drops the file name.
    SourceDir.truncate(lastPosition(SourceDir, '\\'));
}

void exitHandler() {
    setWindow(1, 1, 80, 25);
    setVideoMode(StartVideoMode);
    dosSetExitHook(PreviousExitHook);
}

void pellidorMain() {
    startUp();
    runMainMenu();
    endWithBanner();
}
