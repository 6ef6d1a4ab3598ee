// The programs' platform functions (platform/) and the host side's entry points
// (pc/host/this_machine.h), each bound to the unit of the machine under this process that
// carries it out. The one place that reaches the board().
#include "pc/board/machine.h"
#include "pc/dos/boot.h"
#include "pc/dos/environment.h"
#include "pc/dos/file_search.h"
#include "pc/dos/find.h"
#include "pc/dos/full_path.h"
#include "pc/dos/text_file.h"
#include "pc/host/this_machine.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/ctrl_break.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/menu_notes.h"
#include "platform/ports.h"

namespace {

// The machine under this process.
pc::Machine& board() { return pc::machine(); }

}  // namespace

// The host side.
namespace pc {

// Hands the host's parts to Machine::powerOn, which powers the units in a fixed order and clears
// the megabyte only from the second power-on onwards.
void switchOn(HostParts host) { board().powerOn(host); }
// BiosVideo holds a reference to this field, so a new adapter changes later palette sets,
// display-combination answers and retraceSync without a new power-on.
void plugAdapter(Adapter adapter) { board().adapter = adapter; }
// The unqualified call resolves to the pc::bootDos overload that takes the Dos first, not back to
// this function.
void bootDos(int argc, char** argv) { bootDos(board().dos, argc, argv); }
void listenToMenuNotes(MenuNoteListener* listener) { board().menuNotes.listen(listener); }
Dos& thisDos() { return board().dos; }
const ScreenView& thisScreen() { return board().screen; }
// The exit code and signal number go to ProgramEnd, which holds the exit-hook chain and the break
// handler.
void endProgram(int exitCode, int signo) { board().programEnd.end(exitCode, signo); }

}  // namespace pc

// Ports and the interrupt flag: the CPU on the bus.
uint8_t portIn(uint16_t port) { return board().cpu.in(port); }
void portOut(uint16_t port, uint8_t value) { board().cpu.out(port, value); }
// Sent as two byte writes, low byte first to `port`, then the high byte to `port + 1`: 0x1234 puts
// 0x34 on `port` and 0x12 on the next port.
void portOutWord(uint16_t port, uint16_t value) {
    board().cpu.out(port, static_cast<uint8_t>(value & 0xFF));
    board().cpu.out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
void disableInterrupts() { board().cpu.cli(); }
void enableInterrupts() { board().cpu.sti(); }

// Memory: segment:offset addresses into the megabyte.
uint8_t* farPointer(uint16_t segment, uint16_t offset) {
    // Masking by MemoryBytes - 1 wraps addresses past the top of the megabyte: FFFF:0010 is linear
    // 0x100000, which becomes 0.
    return board().memory + (linearAddress(segment, offset) & (MemoryBytes - 1));
}
uint8_t peekByte(uint16_t segment, uint16_t offset) { return *farPointer(segment, offset); }
void pokeByte(uint16_t segment, uint16_t offset, uint8_t value) { *farPointer(segment, offset) = value; }
uint16_t peekWord(uint16_t segment, uint16_t offset) {
    // Little-endian, and the high byte's offset wraps within the segment: at offset FFFF it is
    // read from offset 0 of the same segment.
    return static_cast<uint16_t>(peekByte(segment, offset) | peekByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

// BIOS video and keyboard.
void biosSetVideoMode(uint8_t mode) { board().biosVideo.setMode(mode); }
// The mode as the data area holds it; setMode stores it with bit 7 cleared, and ignores modes
// other than 2, 3 and 7.
uint8_t biosGetVideoMode() { return board().biosVideo.mode(); }
void biosSetCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    board().biosVideo.setCursorPosition(page, row, column);
}
// On a CGA this does nothing; otherwise only the palette registers and the overscan colour take
// the value.
void biosSetPaletteRegister(uint8_t index, uint8_t value) { board().biosVideo.setPaletteRegister(index, value); }
DisplayCombination biosReadDisplayCombination() { return board().biosVideo.displayCombination(); }
uint8_t keyboardRead() { return board().biosKeyboard.read(); }
bool keyboardHasKey() { return board().biosKeyboard.hasKey(); }

// The console.
WindowRect& consoleWindow() { return board().console.window(); }
void consoleSetTextAttr(uint8_t attr) { board().console.setTextAttr(attr); }
void consoleClear() { board().console.clear(); }
void consoleGotoXY(uint8_t x, uint8_t y) { board().console.gotoXY(x, y); }
void consoleWrite(std::string_view bytes) { board().console.write(bytes); }
// The CR LF pair is a second write after the text, so an empty `bytes` still moves to a new line.
void consoleWriteLine(std::string_view bytes) {
    board().console.write(bytes);
    board().console.write("\r\n");
}
void consoleFlush() { board().console.flush(); }
// The delay runs on the frame clock, not on the console.
void consoleDelay(uint16_t milliseconds) { board().clock.delay(milliseconds); }
bool consoleRetraceSync() { return board().console.retraceSync(); }

// DOS.
Text255 dosProgramPath() { return Text255(board().dos.programPath); }
int dosArgumentCount() { return static_cast<int>(board().dos.arguments.size()); }
Text255 dosArgument(int index) { return pc::argument(board().dos, index); }
Text255 dosFullPath(const Text255& path) { return Text255(pc::fullDosPath(board().dos, path.view())); }
int dosFindFirst(const Text255& pattern, uint8_t attrMask, DosSearchRecord& record) {
    return pc::findFirst(board().dos, pattern, attrMask, record);
}
int dosFindNext(DosSearchRecord& record) { return pc::findNext(board().dos, record); }
int dosOpenText(const Text255& path, DosTextFile& file) { return pc::openText(board().dos, path, file); }
int dosReadLine(DosTextFile& file, Text255& line) { return pc::readLine(board().dos, file, line); }
bool dosEndOfFile(DosTextFile& file) { return pc::endOfFile(board().dos, file); }
void dosClose(DosTextFile& file) { pc::closeText(file); }
void dosSetReadWatch(DosReadWatch watch) { board().dos.readWatch = watch; }
Text255 dosGetEnv(std::string_view name) { return pc::environmentValue(board().dos, name); }
Text255 dosFileSearch(const Text255& name, const Text255& directories) {
    return pc::fileSearch(board().dos, name, directories);
}
void dosSwapVectors() { pc::swapVectors(board().dos); }
// Runs through the machine's child runner, which may lend the screen to the child.
int dosExec(const Text255& program, const Text255& tail) { return pc::execute(board().dos, board().children, program, tail); }

// The program's end and Ctrl-Break.
DosExitHook dosExitHook() { return board().programEnd.exitHook; }
void dosSetExitHook(DosExitHook hook) { board().programEnd.exitHook = hook; }
// The console transcript's text goes with the exit code, so what the program wrote is still
// available at its end.
void dosTerminate(uint8_t exitCode) { board().programEnd.terminate(exitCode, board().consoleTranscript.text()); }
DosBreakHandler dosBreakHandler() { return board().programEnd.breakHandler; }
void dosSetBreakHandler(DosBreakHandler handler) { board().programEnd.breakHandler = handler; }

// The menu program's notes.
void noteMenu(MenuNote note, int number, std::string_view text) { board().menuNotes.note(note, number, text); }
