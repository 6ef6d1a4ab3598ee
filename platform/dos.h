// DOS services (interrupt 21h) as the programs use them. Paths are DOS paths: a drive letter, a
// colon and backslash-separated names; letter case does not matter when a path is looked up.
#pragma once
#include <cstdint>

#include "platform/text.h"

// DOS error codes the programs look at.
enum DosError : int {
    DosOk = 0,
    DosFileNotFound = 2,
    DosPathNotFound = 3,
    DosAccessDenied = 5,
    DosNotEnoughMemory = 8,
    DosBadFormat = 11,
    DosNoMoreFiles = 18,
    DosReadFault = 30,
};

// --- The program and its command line ---
// Argument 0: the full DOS path under which the program was started.
Text255 dosProgramPath();
// The command-line arguments after the program name, 1-based; empty beyond the last.
int dosArgumentCount();
Text255 dosArgument(int index);

// Expands a path to a full path with drive and directory (relative to the current drive and
// directory), the way DOS's own expansion does; "." and ".." are resolved, "/" counts as "\".
Text255 dosFullPath(const Text255& path);

// --- Directory search ---
// Attribute bits of a directory entry.
constexpr uint8_t DosAttrReadOnly = 0x01;
constexpr uint8_t DosAttrHidden = 0x02;
constexpr uint8_t DosAttrSystem = 0x04;
constexpr uint8_t DosAttrVolume = 0x08;
constexpr uint8_t DosAttrDirectory = 0x10;
constexpr uint8_t DosAttrArchive = 0x20;
// The attribute mask of a search that finds entries of every kind.
constexpr uint8_t DosAttrAnyEntry = DosAttrReadOnly | DosAttrHidden | DosAttrSystem | DosAttrVolume |
                                    DosAttrDirectory | DosAttrArchive;

// The search record (the disk transfer area of find first / find next).
struct DosSearchRecord {
    // Found entry.
    uint8_t attribute = 0;
    uint32_t size = 0;
    BoundedText<255> name;  // the host name, or the alias of a name DOS cannot carry
    // Search state, private to DOS.
    BoundedText<255> directory;
    BoundedText<255> pattern;
    uint8_t attrMask = 0;
    int32_t next = 0;
    uint32_t search = 0;  // the search's number: DOS keeps a directory too long for the field
};
// Finds the first entry matching a path whose last component may hold the wildcards * and ?.
// Ordinary entries always match; hidden, system, volume-label and directory entries only when the
// mask includes their bit. Returns DosOk, DosFileNotFound, DosPathNotFound or DosNoMoreFiles.
int dosFindFirst(const Text255& pattern, uint8_t attrMask, DosSearchRecord& record);
int dosFindNext(DosSearchRecord& record);

// --- Text files, read line by line ---
// A line ends at a carriage return, at a line feed, or at CR LF (one line end): a bare line feed is
// a line end on this host. Ctrl-Z (0x1A) ends the file, also in the middle of a line.
// A host text file that is valid UTF-8 with a character of more than one byte is read as UTF-8:
// each character comes as its code page 437 byte (a look-alike or "?" where the code page has
// none), a leading byte order mark left out. Any other file comes byte for byte. The file is
// looked through for this only from its first byte of the upper half on: a text of plain ASCII
// lines is read no further than its lines are.
struct DosTextFile {
    int handle = -1;     // private to DOS
    int32_t fill = 0;    // bytes in the buffer
    int32_t next = 0;    // next byte to deliver
    bool ended = false;  // physical end or Ctrl-Z reached
    int error = DosOk;   // the first read error, if one happened
    int32_t lineLength = 0;  // the length in the file of the line read last, before any cut
    bool utf8 = false;   // the file is read as UTF-8
    bool codePageKnown = false;  // utf8 is decided (at the first byte of the upper half)
    bool ordinary = false;  // an ordinary file, read anywhere without moving through it
    uint8_t width = 1;   // the bytes of the character at `next`
    uint8_t buffer[4096] = {};
};
// Opens a file for reading; returns DosOk or the DOS error (a directory gives DosAccessDenied).
int dosOpenText(const Text255& path, DosTextFile& file);
// Reads the next line, at most 255 bytes; the rest of a longer line, up to and including its line
// end, is skipped. Returns DosOk, or the read error (then the line holds what was read before it).
int dosReadLine(DosTextFile& file, Text255& line);
// True when no further line can be read: the physical end, a Ctrl-Z, or a read error reached.
// A file that ends with a line end gives no extra empty line.
bool dosEndOfFile(DosTextFile& file);
void dosClose(DosTextFile& file);

// Reads that take long stay in the user's hands. A read can go on for long: a pipe or a device
// that keeps it waiting, a line of gigabytes without a line end, a big file looked through for its
// code page. DOS looks for a break at each of its steps, as at each of its calls; once one call
// has waited 100 ms, or passed over a mebibyte, it also calls the program's read watch, when one
// is set: after each further wait of 20 ms, and after each further mebibyte (on a display a person
// watches; a headless run's scripted keys are left to the program). The watch may look at the
// keyboard and end the program (dosTerminate); it reads no file. The hole of a sparse file (zero
// bytes, never a line end) is passed over unread.
using DosReadWatch = void (*)();
void dosSetReadWatch(DosReadWatch watch);

// --- Environment and programs ---
// The value of an environment variable (name compared in capitals), at most 255 bytes; empty when
// the variable is absent. PATH and COMSPEC are given in DOS form.
Text255 dosGetEnv(std::string_view name);
// The first path under which an ordinary file of that name exists: the name itself first, then
// each directory of the ";"-separated list, with a backslash put between directory and name unless
// the directory ends with ":" or "\". Empty when nothing is found.
Text255 dosFileSearch(const Text255& name, const Text255& directories);
// Exchanges the interrupt vectors that the program's run time took over with the ones in force
// before the program started; a second call undoes the first.
void dosSwapVectors();
// Loads and executes a program with a command tail (the tail includes its closing carriage
// return), waits until it ends and returns the DOS error of the load: DosOk when it was started.
int dosExec(const Text255& program, const Text255& tail);

// --- Ending ---
using DosExitHook = void (*)();
// The exit hook chain: the hook called when the program ends. A hook that wants the earlier hook
// to run too makes it current again (dosSetExitHook) before it returns.
DosExitHook dosExitHook();
void dosSetExitHook(DosExitHook hook);
// Ends the program: runs the exit hooks, then returns the exit code to the parent.
[[noreturn]] void dosTerminate(uint8_t exitCode);
