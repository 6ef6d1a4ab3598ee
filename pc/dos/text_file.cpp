// Text files read line by line, through the buffer in the caller's DosTextFile. A line ends at a
// carriage return, at a line feed, or at the pair CR LF, which is one line end: files from DOS,
// from old Macs and from today's hosts all read as lines. Ctrl-Z ends the file, also in the
// middle of a line. A line longer than 255
// bytes keeps its first 255; the rest of it, up to and including its line end, is skipped.
// A read error is kept in the file record until dosReadLine has reported it; from then on the
// file is at its end.
//
// Which code page a file is in is decided once, at the first byte of the upper half that the
// reading comes to (before it, both readings give the same bytes): an ordinary file that is valid
// UTF-8 from there to its end (or its Ctrl-Z), and so up to its end, is UTF-8 text of today's
// hosts, and each of its characters is read as its code page 437 byte; every other file, one bad
// byte in otherwise UTF-8 text included, is code page 437 byte for byte. A file of plain ASCII
// lines is therefore read no further than its lines are (a program that stops after so many
// lines stops there). Devices are read byte for byte: they cannot be read twice.
//
// Reads that take long stay in the user's hands: a device or pipe that keeps a read waiting is
// waited for in short steps, and the rest of a long line and the look for the code page go
// through an ordinary file in long steps, with a look for a break (and, once the read has gone on
// long, the program's read watch) between them; the holes of a sparse file are passed over
// unread.
#include "pc/dos/text_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/clock/host_time.h"
#include "pc/code_page/code_page.h"
#include "pc/code_page/utf8.h"
#include "pc/dos/dos.h"
#include "pc/dos/errors.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"

namespace pc {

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
// A call that has waited this long, or passed over this many bytes, is a long read: from then on
// the program's read watch is called too.
constexpr int LongWaitMs = 100;
constexpr int64_t LongStretch = int64_t{1} << 20;
// The steps in which an ordinary file is gone through for a long line's rest and for its code page.
constexpr size_t StepBytes = 64 * 1024;

// How far the present call (an open, a line, a look for the end) of a DOS has gone: the time it
// waited, the bytes it passed, and the bytes passed when the watch was last called.
struct CallProgress {
    Dos* dos = nullptr;
    int waitedMs = 0;
    int64_t bytes = 0;
    int64_t watchedAt = 0;
};
CallProgress Progress;

void startCall(Dos& dos) { Progress = {&dos}; }

// DOS looks for a break at each of its calls: a big file, a file that never ends a line, or a
// device that never ends cannot hold the program past a Ctrl-C or a stop request. A request a
// signal made (SIGINT, SIGTERM, SIGHUP) is a flag, acted on at every read; the keys typed on the
// host (a Ctrl-C among them) are taken once every BreakLookNanoseconds of the host's clock.
void lookForBreak() {
    Dos& dos = *Progress.dos;
    const int64_t now = systemHostTime().now();
    if (now - dos.breakLookedAt >= BreakLookNanoseconds) {
        dos.breakLookedAt = now;
        dos.board.checkBreak();
    } else {
        dos.board.actOnStopRequest();
    }
}

// Between the steps of a read: a break (Ctrl-C) or a stop request is acted on, and once the call
// is a long read, the program's read watch has its look. Only where a person watches (the frame
// clock follows the host's): a headless run's scripted keys stay the program's, whatever its
// reads take.
void lookAround() {
    lookForBreak();
    Dos& dos = *Progress.dos;
    if (!dos.board.watched()) return;
    const bool longWait = Progress.waitedMs >= LongWaitMs;
    const bool longStretch = Progress.bytes - Progress.watchedAt >= LongStretch;
    if (!longWait && !longStretch) return;
    Progress.watchedAt = Progress.bytes;
    if (const DosReadWatch watch = dos.readWatch) watch();
}

int readErrorOf(int error) {
    return error == EACCES || error == EPERM ? DosAccessDenied : DosReadFault;
}

// Reads more of the file into the buffer behind what it holds; false when nothing came (the
// end, or an error, which the file record then keeps).
bool readMore(DosTextFile& file) {
    if (file.ended || file.error != DosOk || file.handle < 0) return false;
    ssize_t got = 0;
    for (;;) {
        lookAround();
        // An ordinary file never keeps a read waiting. A device or pipe may: it is waited for in
        // short steps, with a look for a break between.
        if (!file.ordinary) {
            pollfd ready{file.handle, POLLIN, 0};
            const int waiting = poll(&ready, 1, BreakCheckMs);
            if (waiting == 0) Progress.waitedMs += BreakCheckMs;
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
    Progress.bytes += got;
    file.fill += static_cast<int32_t>(got);
    return true;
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

// Eight bytes at a time: whether any of them is `byte`, or has its top bit set.
constexpr uint64_t EachByte = 0x0101010101010101ull;
constexpr uint64_t TopBits = 0x8080808080808080ull;
bool holdsByte(uint64_t word, uint8_t byte) {
    const uint64_t v = word ^ (EachByte * byte);
    return ((v - EachByte) & ~v & TopBits) != 0;
}

// The number of plain bytes at the start of `bytes` (`count` of them): bytes before the first line
// end or Ctrl-Z, and with `upperHalf` before the first byte of the upper half too (in UTF-8 text
// the start of a character of more than one byte; while the code page is not decided, the byte
// that decides it). Eight bytes are looked at in one step while none of them ends the run.
size_t plainRun(const uint8_t* bytes, size_t count, bool upperHalf) {
    const uint64_t high = upperHalf ? TopBits : 0;
    size_t i = 0;
    for (uint64_t word = 0; i + 8 <= count; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        if ((word & high) || holdsByte(word, CarriageReturn) || holdsByte(word, LineFeed) || holdsByte(word, EndOfFileMark))
            break;
    }
    for (; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == CarriageReturn || byte == LineFeed || byte == EndOfFileMark || (byte & high)) break;
    }
    return i;
}

// The place of the first line end or Ctrl-Z among `count` bytes (with `upperHalf`, of the first
// byte of the upper half too, if one comes before); `count` when there is none.
size_t firstStop(const uint8_t* bytes, size_t count, bool upperHalf) {
    size_t stop = count;
    for (const uint8_t mark : {CarriageReturn, LineFeed, EndOfFileMark})
        if (const void* found = std::memchr(bytes, mark, stop)) stop = static_cast<size_t>(static_cast<const uint8_t*>(found) - bytes);
    if (!upperHalf) return stop;
    size_t i = 0;
    for (uint64_t word = 0; i + 8 <= stop; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        if (word & TopBits) break;
    }
    for (; i < stop; ++i)
        if (bytes[i] >= 0x80) return i;
    return stop;
}

// Where the data from `at` on lies in an ordinary file of `size` bytes: where it begins (at `at`,
// or behind a hole of zero bytes) and where a hole or the end of the file follows it. A file
// system without holes, or a file whose size tells nothing (one of /proc), is data throughout.
// (The file's offset moves.)
struct DataRegion {
    off_t start;
    off_t end;
};
DataRegion dataRegionAt(int handle, off_t at, off_t size) {
    if (at >= size) return {at, LLONG_MAX};
    const off_t start = lseek(handle, at, SEEK_DATA);
    if (start < 0) return errno == ENXIO ? DataRegion{size, LLONG_MAX} : DataRegion{at, LLONG_MAX};
    const off_t end = lseek(handle, start, SEEK_HOLE);
    return {start, end > start ? end : LLONG_MAX};
}

off_t sizeOf(int handle) {
    struct stat info {};
    return fstat(handle, &info) == 0 ? info.st_size : 0;
}

// True when the file from `from` on, up to its end or its Ctrl-Z, is valid UTF-8. It is read in
// long steps, over the holes of a sparse file (zero bytes) without reading them.
bool validUtf8From(int handle, off_t from) {
    static char chunk[StepBytes + 4];
    const off_t size = sizeOf(handle);
    size_t kept = 0;  // the start of a character cut off at the end of the step before
    off_t at = from;
    off_t dataEnd = -1;
    for (;;) {
        lookAround();
        if (at >= dataEnd) {
            const DataRegion region = dataRegionAt(handle, at, size);
            if (region.start > at) {
                if (kept > 0) return false;  // a character cut off by a zero byte
                Progress.bytes += region.start - at;
                at = region.start;
            }
            dataEnd = region.end;
        }
        const auto want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(StepBytes), dataEnd - at));
        const ssize_t got = pread(handle, chunk + kept, want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;  // the reading reports the error
        if (got == 0) return kept == 0;
        Progress.bytes += got;
        at += got;
        const size_t held = kept + static_cast<size_t>(got);
        size_t i = 0;
        while (i < held) {
            // Eight bytes of ASCII without a Ctrl-Z at a time.
            uint64_t word = 0;
            if (i + 8 <= held) std::memcpy(&word, chunk + i, 8);
            if (i + 8 <= held && (word & TopBits) == 0 && !holdsByte(word, EndOfFileMark)) {
                i += 8;
                continue;
            }
            const auto byte = static_cast<uint8_t>(chunk[i]);
            if (byte == EndOfFileMark) return true;
            if (byte < 0x80) {
                ++i;
                continue;
            }
            const pc::Utf8Character c = pc::firstUtf8Character(std::string_view(chunk + i, held - i));
            if (c.status == pc::Utf8Character::Incomplete) break;  // its rest comes with the next step
            if (c.status != pc::Utf8Character::Complete) return false;
            i += c.length;
        }
        kept = held - i;
        std::memmove(chunk, chunk + i, kept);
    }
}

// The byte at `next` is the first of the upper half: the code page is decided. An ordinary file
// that is valid UTF-8 from here to its end is UTF-8 text; its byte order mark, when it begins
// with one, is left out.
void decideCodePage(DosTextFile& file) {
    file.codePageKnown = true;
    if (!file.ordinary) return;
    const off_t offset = lseek(file.handle, 0, SEEK_CUR);
    const off_t here = offset - (file.fill - file.next);
    if (offset < 0) return;
    const bool utf8 = validUtf8From(file.handle, here);
    lseek(file.handle, offset, SEEK_SET);
    if (!utf8) return;
    file.utf8 = true;
    if (here == 0 && fillBuffer(file, 3) && file.fill - file.next >= 3 &&
        std::memcmp(file.buffer + file.next, "\xEF\xBB\xBF", 3) == 0)
        file.next += 3;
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
    if (byte >= 0x80 && !file.codePageKnown) {
        decideCodePage(file);
        return peekByte(file);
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

// Counts bytes of a line passed over into its length: characters (a UTF-8 character's bytes after
// its first do not count).
void countPassed(DosTextFile& file, const uint8_t* bytes, size_t count) {
    int64_t characters = static_cast<int64_t>(count);
    if (file.utf8)
        for (size_t i = 0; i < count; ++i) characters -= (bytes[i] & 0xC0) == 0x80;
    file.lineLength = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, file.lineLength + characters));
}
void countZeros(DosTextFile& file, off_t count) {
    file.lineLength = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, file.lineLength + count));
}

// The rest of a long line in an ordinary file, once the buffer is used up: gone through in long
// steps from the file's offset, holes passed over unread, up to the next line end, Ctrl-Z or byte
// of the upper half while the code page is not decided. The file is left there, with the buffer
// filled from there; false when the file ends (or fails) first.
bool passOverInFile(DosTextFile& file) {
    static uint8_t chunk[StepBytes];
    file.fill = file.next = 0;
    off_t at = lseek(file.handle, 0, SEEK_CUR);
    const off_t size = sizeOf(file.handle);
    if (at < 0) return fillBuffer(file);
    off_t dataEnd = -1;
    for (;;) {
        lookAround();
        if (at >= dataEnd) {
            const DataRegion region = dataRegionAt(file.handle, at, size);
            if (region.start > at) {
                countZeros(file, region.start - at);
                Progress.bytes += region.start - at;
                at = region.start;
            }
            dataEnd = region.end;
        }
        const auto want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(StepBytes), dataEnd - at));
        const ssize_t got = pread(file.handle, chunk, want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The end, or an error: the ordinary read meets it there.
            lseek(file.handle, at, SEEK_SET);
            return fillBuffer(file);
        }
        Progress.bytes += got;
        const size_t stop = firstStop(chunk, static_cast<size_t>(got), !file.codePageKnown);
        countPassed(file, chunk, stop);
        if (stop < static_cast<size_t>(got)) {
            lseek(file.handle, at + static_cast<off_t>(stop), SEEK_SET);
            return fillBuffer(file);
        }
        at += got;
    }
}

// Passes over the rest of a line too long to keep, up to its line end or Ctrl-Z (which stay to be
// read), or the end of the file.
void passOverRestOfLine(DosTextFile& file) {
    for (;;) {
        const uint8_t* held = file.buffer + file.next;
        const auto count = static_cast<size_t>(file.fill - file.next);
        const size_t stop = firstStop(held, count, !file.codePageKnown);
        countPassed(file, held, stop);
        file.next += static_cast<int32_t>(stop);
        if (stop < count) {
            if (file.buffer[file.next] < 0x80) return;
            decideCodePage(file);  // and on over this character
            continue;
        }
        if (!(file.ordinary ? passOverInFile(file) : fillBuffer(file))) return;
    }
}

}  // namespace

int openText(Dos& dos, const Text255& path, DosTextFile& file) {
    file = DosTextFile{};
    startCall(dos);
    const HostLookup found = lookUpHost(dos, fullDosPath(dos, path.view()));
    if (const int error = lookupError(found); error != DosOk) return error;
    int handle = -1;
    // Opened without waiting, so that a named pipe without a writer cannot hold the program.
    do {
        handle = open(found.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) return dosErrorOfErrno(errno);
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
    // Only an ordinary file can be looked through for its code page; anything else is read byte
    // for byte.
    file.ordinary = S_ISREG(info.st_mode);
    file.codePageKnown = !file.ordinary;
    return DosOk;
}

int readLine(Dos& dos, DosTextFile& file, Text255& line) {
    startCall(dos);
    line.clear();
    file.lineLength = 0;
    for (;;) {
        if (line.size() == Text255::capacity) passOverRestOfLine(file);
        // The plain bytes in the buffer go as one run: no line end, no Ctrl-Z and no character of
        // more than one byte (or of undecided code page) among them.
        const auto run = static_cast<int32_t>(plainRun(file.buffer + file.next, static_cast<size_t>(file.fill - file.next),
                                                       file.utf8 || !file.codePageKnown));
        if (run > 0) {
            // As much of the run as the line has room for; beyond 255 bytes the rest is skipped.
            const int32_t kept = std::min(run, static_cast<int32_t>(Text255::capacity - line.size()));
            std::memcpy(line.bytes + line.length, file.buffer + file.next, static_cast<size_t>(kept));
            line.length = static_cast<uint8_t>(line.length + kept);
            file.lineLength = run > INT32_MAX - file.lineLength ? INT32_MAX : file.lineLength + run;
            file.next += run;
            continue;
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

bool endOfFile(Dos& dos, DosTextFile& file) {
    startCall(dos);
    // A pending error is not the end yet: the next dosReadLine reports it.
    if (file.error != DosOk) return file.ended;
    return peekByte(file) < 0 && file.error == DosOk;
}

void closeText(DosTextFile& file) {
    if (file.handle >= 0) close(file.handle);
    file.handle = -1;
    file.ended = true;
    file.fill = 0;
    file.next = 0;
}

}  // namespace pc
