// DOS over the host's files: all that it keeps from one call to the next, in one place, and what it
// asks of the machine it runs on. Power-on leaves DOS as before it boots: no drives set up, no
// directory read, no search made, the vectors in place, no command line. Booting (boot.h) fills
// in the drives and the command line. Each operation of DOS is handed the DOS it works on.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "pc/dos/names.h"

namespace pc {

// What DOS asks of the machine it runs on, as the frame clock asks its board (pc/clock/clock.h).
class DosBoard {
public:
    // What DOS does at each of its calls and at each step of a long read: takes the host's keys (a
    // Ctrl-C among them is a break) and acts on a stop or break request.
    virtual void checkBreak() = 0;
    // Acts on a stop or break request already made, without taking the host's keys.
    virtual void actOnStopRequest() = 0;
    // Whether a person watches: the frame clock follows the host's (a headless run's is virtual).
    virtual bool watched() const = 0;

protected:
    ~DosBoard() = default;
};

// All that DOS keeps from one call to the next.
struct DosState {
    // The drives (drives.cpp).
    struct Drive {
        bool mapped = false;
        std::string directory;  // as configured, made absolute without following links
        std::string physical;   // the same directory with its links followed, when that differs
    };
    Drive drives[26];
    bool booted = false;

    // The name table of each host directory looked into (names.cpp).
    struct Directory {
        bool exists = false;
        bool listed = false;
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        int64_t readAt = 0;  // nanoseconds, real time
        std::vector<std::string> names;                          // byte order
        std::unordered_map<std::string, std::string> plainOwner;  // capitals -> the name shown plainly
        // Aliases given out, in both directions; kept for the whole run.
        std::unordered_map<std::string, std::string> aliasToHost;
        std::unordered_map<std::string, std::string> hostToAlias;
        // The next number to try for each alias stem (its letters before "~", its digit count and
        // its extension), so that giving an alias costs a few steps however many names share it.
        std::unordered_map<std::string, unsigned> nextNumber;
    };
    std::unordered_map<std::string, Directory> directories;
    uint64_t directoryReads = 0;
    // A directory read through for one name only, before it is read whole (names.cpp).
    struct Scan {
        dev_t device = 0;
        ino_t inode = 0;
        int64_t modified = 0;
        int64_t readAt = 0;
        std::string key;    // the capitals asked about
        std::string owner;  // the entry whose plain name they are; empty when none is
    };
    std::unordered_map<std::string, Scan> scans;

    // The directory searches (find.cpp): the names of the directory searched last, "." and ".."
    // first, the rest in byte order; and the directories of the latest searches by their numbers,
    // since a record's own field holds only 255 bytes of a directory and host directories can be
    // longer. A record whose search has dropped out of this ring goes on with its own field.
    struct Listing {
        std::string directory;
        std::vector<ShownEntry> entries;
    };
    Listing listing;
    struct Searched {
        uint32_t search = 0;
        std::string directory;
    };
    static constexpr uint32_t SearchesKept = 64;
    Searched searched[SearchesKept];
    uint32_t lastSearch = 0;

    // When a read of a text file last asked the host's keyboard for a Ctrl-C (text_file.cpp): host
    // monotonic nanoseconds.
    int64_t breakLookedAt = 0;

    // The vectors' swap (vectors.cpp).
    bool vectorsSwapped = false;

    // The program's read watch, called while a read takes long (text_file.cpp); none: nullptr.
    void (*readWatch)() = nullptr;

    // The command line after argument 0, as DOS gives it, and argument 0 as a full DOS path,
    // fixed at boot (boot.cpp).
    std::vector<std::string> arguments;
    std::string programPath;
};

// DOS on a machine: its state, and the machine it asks for breaks.
struct Dos : DosState {
    explicit Dos(DosBoard& machine) : board(machine) {}
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    DosBoard& board;

    // Power-on: everything as before DOS boots.
    void power() { static_cast<DosState&>(*this) = DosState{}; }
};

// Exchanges the interrupt vectors that the program's run time took over with the ones in force
// before the program started (vectors.cpp); a second call undoes the first.
void swapVectors(Dos& dos);

}  // namespace pc
