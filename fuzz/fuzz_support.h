// What the fuzz targets share: a failed check that libFuzzer reports as a finding, a scratch
// directory tree that goes away at the end, and the virtual PC switched on under a host that
// turns the end of the program into a C++ exception, so that one process can run the logic
// again and again although the logic ends the program on bad input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Reports a broken invariant (with the input's part that matters) and aborts: a finding.
[[noreturn]] void fail(const char* condition, const char* file, int line, std::string_view detail);

#define FUZZ_CHECK(condition, detail)                                                    \
    do {                                                                                 \
        if (!(condition)) ::fuzz::fail(#condition, __FILE__, __LINE__, (detail));        \
    } while (0)

// A fresh directory under /tmp (its physical path, links resolved); removed again when the
// process ends normally.
std::string makeScratchDirectory(const char* prefix);
void makeHostDirectory(const std::string& path);
void writeHostFile(const std::string& path, std::string_view bytes);

// The program ended through DOS (dosTerminate): thrown by the fuzzing host instead of ending the
// process.
struct ProgramEnded {
    int exitCode;
};

// Switches the virtual PC on under the fuzzing host (a virtual clock, no keyboard: a wait for a
// key ends the program with exit code 3, as the headless display does with its keys used up).
void powerOnMachine();

// Runs a piece of program logic. Returns -1 when it returned, otherwise the exit code with which
// the program ended. Files that the program left open are closed, as DOS closes the files of a
// program that ends.
int runProgramPart(void (*part)());

// The characters of screen row `row` (1-based) of text page 0, 80 bytes.
std::string screenRow(int row);

// A text file's bytes as DOS reads them, worked out from the whole input: the part before its
// first Ctrl-Z; when that part is valid UTF-8 with a character of more than one byte, each
// character as its code page 437 byte and a leading byte order mark left out; otherwise the
// bytes as they are.
std::string codePage437Reading(std::string_view file);

// The bytes shown as C-escaped text, for messages.
std::string quoted(std::string_view bytes);

}  // namespace fuzz
