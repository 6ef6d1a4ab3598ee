// Text files read line by line, through the buffer in the caller's DosTextFile. A line ends at a
// carriage return, at a line feed, or at the pair CR LF, which is one line end: files from DOS,
// from old Macs and from today's hosts all read as lines. Ctrl-Z ends the file, also in the
// middle of a line. A line longer than 255
// bytes keeps its first 255; the rest of it, up to and including its line end, is skipped.
// A read error is kept in the file record until dosReadLine has reported it; from then on the
// file is at its end.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "pc/dos/errors.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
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

// Makes sure a byte is in the buffer unless the file has ended or failed; false when none is.
bool fillBuffer(DosTextFile& file) {
    if (file.next < file.fill) return true;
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
        got = read(file.handle, file.buffer, sizeof file.buffer);
        if (got >= 0 || errno != EINTR) break;
    }
    file.next = 0;
    file.fill = 0;
    if (got < 0) {
        file.error = readErrorOf(errno);
        return false;
    }
    if (got == 0) {
        file.ended = true;
        return false;
    }
    file.fill = static_cast<int32_t>(got);
    return true;
}

// The next byte, or -1 at the physical end, at a Ctrl-Z (which then ends the file) or at an error.
int peekByte(DosTextFile& file) {
    if (!fillBuffer(file)) return -1;
    const uint8_t byte = file.buffer[file.next];
    if (byte == EndOfFileMark) {
        file.ended = true;
        return -1;
    }
    return byte;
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
    // Directories, pipes and sockets are no files to read; devices are, as in DOS.
    struct stat info {};
    if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        close(handle);
        return DosAccessDenied;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    file.handle = handle;
    return DosOk;
}

int dosReadLine(DosTextFile& file, Text255& line) {
    line.clear();
    for (;;) {
        const int byte = peekByte(file);
        if (byte < 0) break;
        ++file.next;
        if (byte == LineFeed) break;
        if (byte == CarriageReturn) {
            if (peekByte(file) == LineFeed) ++file.next;
            break;
        }
        line.append(static_cast<uint8_t>(byte));  // beyond 255 bytes: skipped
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
