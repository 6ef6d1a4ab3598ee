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

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/dos/code_page.h"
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

int readErrorOf(int error) {
    return error == EACCES || error == EPERM ? DosAccessDenied : DosReadFault;
}

// Reads more of the file into the buffer behind what it holds; false when nothing came (the
// end, or an error, which the file record then keeps).
bool readMore(DosTextFile& file) {
    if (file.ended || file.error != DosOk || file.handle < 0) return false;
    ssize_t got = 0;
    for (;;) {
        // DOS looks for a break at each of its calls: a file that never ends a line, or a device
        // that never ends, cannot hold the program past a Ctrl-C or a stop request. A device that
        // keeps the read waiting is waited for in short steps, with a look for a break between.
        pc::machine().checkBreak();
        pollfd ready{file.handle, POLLIN, 0};
        const int waiting = poll(&ready, 1, BreakCheckMs);
        if (waiting == 0 || (waiting < 0 && errno == EINTR)) continue;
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
        pc::machine().checkBreak();
        const ssize_t got = pread(handle, chunk + kept, 4096, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;  // the reading reports the error
        at += got;
        const size_t size = kept + static_cast<size_t>(got);
        size_t i = 0;
        while (i < size) {
            const auto byte = static_cast<uint8_t>(chunk[i]);
            if (byte == EndOfFileMark) return wide;
            if (byte < 0x80) {
                ++i;
                continue;
            }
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
    chooseCodePage(file, info);
    return DosOk;
}

int dosReadLine(DosTextFile& file, Text255& line) {
    line.clear();
    file.lineLength = 0;
    for (;;) {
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
