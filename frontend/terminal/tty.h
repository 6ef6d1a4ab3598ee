// The host terminal device: its modes (the user's own, and the raw mode the display works in),
// its size, reading keys and writing bytes. Also what signals need of it (see pc/process/signals.h): a
// self-pipe that wakes a wait, and giving the terminal back from a signal handler.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace frontend::tty {

// Colours reset, cursor shown, autowrap back on: the terminal as the user's programs expect it.
inline constexpr char GiveBackBytes[] = "\x1b[0m\x1b[?25h\x1b[?7h";

// True when the process has a controlling terminal (/dev/tty opens).
bool available();
// Opens the terminal: standard output when that is one, otherwise the controlling terminal
// (/dev/tty); keys come from standard input when that is a terminal, otherwise from the same
// terminal. Saves the user's modes. False with a message when there is none.
bool open(std::string& error);
int outputDescriptor();

// Raw mode: no echo, no line editing, no signals from keys (Ctrl-C arrives as a byte), no output
// processing. `leaveRaw` puts back the modes the terminal had when it was opened.
void enterRaw();
void leaveRaw();
bool isRaw();

// The terminal's size in cells; false when it cannot be told.
bool size(int& columns, int& rows);

// Writes all bytes. Once the terminal has gone away (hang-up, or a write fails for good), nothing
// is written any more.
void write(std::string_view bytes);
bool gone();
// True when the terminal has taken what was written: nothing waits in the line's output queue (a
// serial line or console) and a write would not have to wait (a pseudo-terminal whose reader,
// a terminal window or ssh, keeps up).
bool drained();

// Reads the bytes that are there now, without waiting; returns their number (0: none).
size_t readAvailable(char* buffer, size_t capacity);
// Waits until a key byte may be there, a signal woke the wait, or timeoutMs (-1: no limit) passed.
void wait(int timeoutMs);

// The signal side; every function here is async-signal-safe.
// A stop request (SIGINT, SIGTERM, SIGHUP) wakes a wait; after SIGHUP the terminal is gone.
void stopSignalled(int signo);
// SIGWINCH: the size changed.
void noteResize();
bool takeResize();
// Before the process stops as a job: the terminal is given back as at the end.
void suspend();
// The process went on after a stop; `takeContinued` is then true once when the terminal was in
// raw mode before: its modes and screen must be taken again.
void noteContinued();
bool takeContinued();

// What the terminal needs written when it is given back, for the crash path; `pictureShown` says
// that the screen holds the picture (so the shell's prompt goes below it).
void setPictureShown(bool shown);
// Async-signal-safe: the bytes that reset colours and cursor, then the user's modes.
void emergencyRestore();

}  // namespace frontend::tty
