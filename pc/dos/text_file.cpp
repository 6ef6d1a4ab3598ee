// Text files read line by line, through the buffer in the caller's DosTextFile. A line ends at a
// carriage return, at a line feed, or at the pair CR LF, which is one line end: files from DOS,
// from old Macs and from today's hosts all read as lines. Ctrl-Z ends the file, also in the
// middle of a line. A line longer than 255
// bytes keeps its first 255; the rest of it, up to and including its line end, is skipped.
// A read error is kept in the file record until dosReadLine has reported it; from then on the
// file is at its end.
//
// Which code page a file is in is decided once, when it is opened: an ordinary file that is
// valid UTF-8 up to its end (or its Ctrl-Z) and holds at least one character of more than one
// byte is UTF-8 text of today's hosts, and each of its characters is read as its code page 437
// byte; every other file, one bad byte in otherwise UTF-8 text included, is code page 437 byte
// for byte. Devices are read byte for byte: they cannot be read twice.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/clock/host_time.h"
#include "pc/dos/code_page.h"
#include "pc/dos/dos.h"
#include "pc/dos/errors.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
#include "pc/dos/utf8.h"
#include "pc/machine.h"
#include "platform/dos.h"

namespace {

constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t EndOfFileMark = 0x1A;
// How long a read from a device waits before it looks for a break again.
constexpr int BreakCheckMs = 20;
// How often a read asks the host's keyboard for a Ctrl-C: at a rate no person notices (the
// program still ends at once), not at every read, so that reading a big file costs what the file
// holds rather than what asking the keyboard costs (a terminal's poll, a window's lock).
constexpr int64_t BreakLookNanoseconds = 4'000'000;

int readErrorOf(int error) {
    return error == EACCES || error == EPERM ? DosAccessDenied : DosReadFault;
}

// DOS looks for a break at each of its calls: a big file, a file that never ends a line, or a
// device that never ends cannot hold the program past a Ctrl-C or a stop request. A request a
// signal made (SIGINT, SIGTERM, SIGHUP) is a flag, acted on at every read; the keys typed on the
// host (a Ctrl-C among them) are taken once every BreakLookNanoseconds of the host's clock.
void lookForBreak() {
    pc::Machine& machine = pc::machine();
    int64_t& lookedAt = pc::dosState().breakLookedAt;
    const int64_t now = pc::systemHostTime().now();
    if (now - lookedAt >= BreakLookNanoseconds) {
        lookedAt = now;
        machine.checkBreak();
    } else {
        machine.actOnStopRequest();
    }
}

// Reads more of the file into the buffer behind what it holds; false when nothing came (the
// end, or an error, which the file record then keeps).
bool readMore(DosTextFile& file) {
    if (file.ended || file.error != DosOk || file.handle < 0) return false;
    ssize_t got = 0;
    for (;;) {
        lookForBreak();
        // An ordinary file never keeps a read waiting. A device or pipe may: it is waited for in
        // short steps, with a look for a break between.
        if (file.waits) {
            pollfd ready{file.handle, POLLIN, 0};
            const int waiting = poll(&ready, 1, BreakCheckMs);
            if (waiting == 0 || (waiting < 0 && errno == EINTR)) continue;
        }
        got = read(file.handle, file.buffer + file.fill, sizeof file.buffer - static_cast<size_t>(file.fill));
        if (got >= 0 || errno != EINTR) break;
    }
    if (got < 0) {
        file.error = readErrorOf(errno);
        return false;
    }
    if (got == 0) {
        file.ended = true;
        return false;
    }
    file.fill += static_cast<int32_t>(got);
    return true;
}

constexpr uint64_t EachByte = 0x0101010101010101;
constexpr uint64_t HighBits = 0x8080808080808080;

// The high bit of each byte of `word` that is 0 (and maybe of bytes above one that is): none when
// no byte is 0.
constexpr uint64_t zeroBytes(uint64_t word) { return (word - EachByte) & ~word & HighBits; }

// Which bytes end a run of plain bytes: three bytes, each as a word of eight of it (the
// end-of-file mark, and the line ends where they count; a byte may stand twice), and where
// `high` is HighBits the bytes of 0x80 and more (in UTF-8 text the start of a character of more
// than one byte).
struct RunEnds {
    uint64_t stops[3];
    uint64_t high;

    static constexpr RunEnds ofLines(bool utf8) {
        return {{EachByte * EndOfFileMark, EachByte * CarriageReturn, EachByte * LineFeed}, utf8 ? HighBits : 0};
    }
    static constexpr RunEnds ofWideCharacters() {
        return {{EachByte * EndOfFileMark, EachByte * EndOfFileMark, EachByte * EndOfFileMark}, HighBits};
    }
};

// The number of plain bytes at the start of `bytes` (`size` of them), up to the first that ends
// the run. Eight bytes are looked at in one step while none of them ends it.
size_t plainRun(const uint8_t* bytes, size_t size, const RunEnds ends) {
    const auto [a, b, c] = ends.stops;
    size_t i = 0;
    for (uint64_t word = 0; i + 8 <= size; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        if ((zeroBytes(word ^ a) | zeroBytes(word ^ b) | zeroBytes(word ^ c) | (word & ends.high)) != 0) break;
    }
    for (; i < size; ++i) {
        const uint64_t byte = bytes[i] * EachByte;
        if (byte == a || byte == b || byte == c || (byte & ends.high) != 0) break;
    }
    return i;
}

// Makes sure `count` bytes are in the buffer from `next` on unless the file ends (or fails)
// first; false when not even one byte is.
bool fillBuffer(DosTextFile& file, int32_t count = 1) {
    if (file.fill - file.next >= count) return true;
    // What is left moves to the front, so that a character read as UTF-8 is never cut in two.
    const int32_t left = file.fill - file.next;
    std::memmove(file.buffer, file.buffer + file.next, static_cast<size_t>(left));
    file.next = 0;
    file.fill = left;
    while (file.fill < count && readMore(file)) {
    }
    return file.fill > 0;
}

// The byte of the next character, or -1 at the physical end, at a Ctrl-Z (which then ends the
// file) or at an error. `width` becomes the number of bytes the character takes in the file.
int peekByte(DosTextFile& file) {
    file.width = 1;
    if (!fillBuffer(file)) return -1;
    const uint8_t byte = file.buffer[file.next];
    if (byte == EndOfFileMark) {
        file.ended = true;
        return -1;
    }
    if (!file.utf8 || byte < 0x80) return byte;
    fillBuffer(file, 4);
    const auto bytes = reinterpret_cast<const char*>(file.buffer + file.next);
    const pc::Utf8Character c = pc::firstUtf8Character(std::string_view(bytes, static_cast<size_t>(file.fill - file.next)));
    // A file changed since it was opened may no longer be UTF-8: a bad byte is read as it is.
    if (c.status != pc::Utf8Character::Complete) return byte;
    file.width = static_cast<uint8_t>(c.length);
    return pc::cp437OfText(c.value);
}

// True when an ordinary file is UTF-8 text (see the top of this file). It is read through from
// its start without moving the file's offset.
bool utf8Text(int handle) {
    char chunk[4096 + 4];
    size_t kept = 0;  // the start of a character cut off at the end of the chunk before
    off_t at = 0;
    bool wide = false;
    for (;;) {
        lookForBreak();
        const ssize_t got = pread(handle, chunk + kept, 4096, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;  // the reading reports the error
        at += got;
        const size_t size = kept + static_cast<size_t>(got);
        size_t i = 0;
        while (i < size) {
            // Plain ASCII needs no look of its own.
            i += plainRun(reinterpret_cast<const uint8_t*>(chunk) + i, size - i, RunEnds::ofWideCharacters());
            if (i == size) break;
            if (static_cast<uint8_t>(chunk[i]) == EndOfFileMark) return wide;
            const pc::Utf8Character c = pc::firstUtf8Character(std::string_view(chunk + i, size - i));
            if (c.status == pc::Utf8Character::Incomplete && got > 0) break;
            if (c.status != pc::Utf8Character::Complete) return false;
            wide = true;
            i += c.length;
        }
        if (got == 0) return wide;
        kept = size - i;
        std::memmove(chunk, chunk + i, kept);
    }
}

// Decides how the file is read; a UTF-8 file's byte order mark is left out.
void chooseCodePage(DosTextFile& file, const struct stat& info) {
    if (!S_ISREG(info.st_mode) || !utf8Text(file.handle)) return;
    file.utf8 = true;
    char mark[3] = {};
    if (pread(file.handle, mark, 3, 0) == 3 && std::string_view(mark, 3) == "\xEF\xBB\xBF") lseek(file.handle, 3, SEEK_SET);
}

}  // namespace

int dosOpenText(const Text255& path, DosTextFile& file) {
    file = DosTextFile{};
    const pc::HostLookup found = pc::lookUpHost(pc::fullDosPath(path.view()));
    if (const int error = pc::lookupError(found); error != DosOk) return error;
    int handle = -1;
    // Opened without waiting, so that a named pipe without a writer cannot hold the program.
    do {
        handle = open(found.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) return pc::dosErrorOfErrno(errno);
    // Directories and sockets are no files to read; devices and pipes are (standard input, a
    // command's output), read to their end like any file. A terminal is not: it holds no text
    // yet, and read as a file it would take the keys typed on it, the program's own among them,
    // with nothing to end it (the program's terminal is in raw mode, where Ctrl-C and Ctrl-D
    // are bytes like any other).
    struct stat info {};
    if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode) || S_ISSOCK(info.st_mode) || isatty(handle)) {
        close(handle);
        return DosAccessDenied;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    file.handle = handle;
    file.waits = !S_ISREG(info.st_mode);
    chooseCodePage(file, info);
    return DosOk;
}

int dosReadLine(DosTextFile& file, Text255& line) {
    line.clear();
    file.lineLength = 0;
    for (;;) {
        // The plain bytes in the buffer go as one run: no line end, no Ctrl-Z and no character of
        // more than one byte among them.
        const auto run = static_cast<int32_t>(plainRun(file.buffer + file.next, static_cast<size_t>(file.fill - file.next),
                                                       RunEnds::ofLines(file.utf8)));
        if (run > 0) {
            // As much of the run as the line has room for; beyond 255 bytes the rest is skipped.
            const int32_t kept = std::min(run, static_cast<int32_t>(Text255::capacity - line.size()));
            std::memcpy(line.bytes + line.length, file.buffer + file.next, static_cast<size_t>(kept));
            line.length = static_cast<uint8_t>(line.length + kept);
            file.lineLength = run > INT32_MAX - file.lineLength ? INT32_MAX : file.lineLength + run;
            file.next += run;
        }
        const int byte = peekByte(file);
        if (byte < 0) break;
        file.next += file.width;
        if (byte == LineFeed) break;
        if (byte == CarriageReturn) {
            if (peekByte(file) == LineFeed) ++file.next;
            break;
        }
        line.append(static_cast<uint8_t>(byte));  // beyond 255 bytes: skipped
        if (file.lineLength < INT32_MAX) ++file.lineLength;
    }
    // An error that reading ran into is reported once; then the file is at its end.
    if (file.error != DosOk && !file.ended) {
        file.ended = true;
        return file.error;
    }
    return DosOk;
}

bool dosEndOfFile(DosTextFile& file) {
    // A pending error is not the end yet: the next dosReadLine reports it.
    if (file.error != DosOk) return file.ended;
    return peekByte(file) < 0 && file.error == DosOk;
}

void dosClose(DosTextFile& file) {
    if (file.handle >= 0) close(file.handle);
    file.handle = -1;
    file.ended = true;
    file.fill = 0;
    file.next = 0;
}
