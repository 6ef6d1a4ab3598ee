/*
 * Shared support for the fuzz targets. `fail` reports a broken check and aborts. Scratch
 * directories are made under /tmp and removed at exit, and the host file helpers exit with code 2
 * on any error. `powerOnMachine` switches the PC on under `FuzzHost`, whose waits and program ends
 * throw `ProgramEnded`. `runProgramPart` catches that exception and closes the descriptors opened
 * while the part ran.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "pc/code_page/code_page.h"
#include "pc/code_page/utf8.h"
#include "pc/host/host.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "platform/console.h"
#include "platform/memory.h"

namespace fuzz {

namespace {

// Every directory that makeScratchDirectory made, in order, for removeScratchDirectories at exit.
std::vector<std::string> scratchDirectories;

// The error_code overload keeps a directory that is already gone from throwing and stopping the
// rest.
void removeScratchDirectories() {
    std::error_code ignored;
    for (const std::string& directory : scratchDirectories) std::filesystem::remove_all(directory, ignored);
}

// The host of a fuzzing run: nothing is shown, nothing is typed, and the end of the program
// comes back to the fuzz target as an exception.
class FuzzHost : public pc::Host {
public:
    bool realTime() const override { return false; }
    // No keys are ever typed, so a wait for one ends the program with exit code 3.
    void waitForInput(const pc::ScreenView&, pc::InputView&, int) override { throw ProgramEnded{3}; }
    void programEnded(const pc::ScreenView&, pc::InputView&, int exitCode) override { throw ProgramEnded{exitCode}; }
};

// Lists /proc/self/fd, skipping "." and ".." and the listing's own descriptor. Returns an empty
// set when /proc cannot be opened.
std::set<int> openDescriptors() {
    std::set<int> open;
    DIR* listing = opendir("/proc/self/fd");
    if (!listing) return open;
    const int own = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = std::atoi(entry->d_name);
        if (fd != own) open.insert(fd);
    }
    closedir(listing);
    return open;
}

}  // namespace

void fail(const char* condition, const char* file, int line, std::string_view detail) {
    std::fprintf(stderr, "\n*** invariant broken at %s:%d: %s\n*** %s\n", file, line, condition,
                 quoted(detail).c_str());
    std::abort();
}

// mkdtemp fills in the six X's. realpath resolves links such as a linked /tmp. The atexit hook is
// registered only for the first directory, so it runs once.
std::string makeScratchDirectory(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    char physical[PATH_MAX];
    if (!realpath(pattern.c_str(), physical)) {
        std::perror("realpath");
        std::exit(2);
    }
    if (scratchDirectories.empty()) std::atexit(removeScratchDirectories);
    scratchDirectories.emplace_back(physical);
    return physical;
}

void makeHostDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
}

// write may take fewer bytes than asked, so it loops. A return of 0 or an error stops the loop and
// exits with code 2.
void writeHostFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += static_cast<size_t>(wrote);
    }
    if (fd < 0 || done != bytes.size()) {
        std::perror(path.c_str());
        std::exit(2);
    }
    close(fd);
}

void powerOnMachine() {
    // Static, so every power-on uses one host object that outlives each run.
    static FuzzHost host;
    pc::switchOn(host);
    consoleWindow() = WindowRect{};
    consoleSetTextAttr(0x07);
}

// Takes a descriptor snapshot first. A normal return closes nothing and gives -1.
int runProgramPart(void (*part)()) {
    const std::set<int> before = openDescriptors();
    try {
        part();
        return -1;
    } catch (const ProgramEnded& end) {
        for (int fd : openDescriptors())
            if (!before.count(fd)) close(fd);
        return end.exitCode;
    }
}

std::string screenRow(int row) {
    std::string cells;
    // Text memory at segment 0xB800 holds two bytes per cell, the character at the even offset;
    // row 2, column 0 is offset (1*80+0)*2 = 160.
    for (int x = 0; x < 80; ++x) cells += static_cast<char>(peekByte(0xB800, static_cast<uint16_t>(((row - 1) * 80 + x) * 2)));
    return cells;
}

std::string codePage437Reading(std::string_view file) {
    // Bytes from the first Ctrl-Z on are dropped. Any incomplete character returns the cut bytes
    // unchanged, and so does text whose characters are all one byte long.
    file = file.substr(0, file.find('\x1A'));
    std::string decoded;
    bool wide = false;
    for (size_t at = 0; at < file.size();) {
        const pc::Utf8Character c = pc::firstUtf8Character(file.substr(at));
        if (c.status != pc::Utf8Character::Complete) return std::string(file);
        wide = wide || c.length > 1;
        if (!(at == 0 && c.value == 0xFEFF)) decoded += static_cast<char>(pc::cp437OfText(c.value));
        at += c.length;
    }
    return wide ? decoded : std::string(file);
}

std::string quoted(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // Bytes 0x20 to 0x7E stay as they are; a newline becomes "\x0A".
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

}  // namespace fuzz
