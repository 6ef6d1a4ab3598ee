// What a child on the machine's screen is connected by: a pseudo-terminal of 80 x 25 (its
// standard files and controlling terminal) and the screen channel (screen_channel.h), with the
// environment that tells the child about both.
#pragma once
#include <string>
#include <vector>

namespace pc {

struct ChildEnds {
    int master = -1;   // the terminal's side kept here (not blocking)
    int slave = -1;    // the child's terminal
    int channel = -1;  // the screen channel's end kept here
    int lent = -1;     // its end for the child

    ChildEnds() = default;
    ~ChildEnds();
    ChildEnds(const ChildEnds&) = delete;
    ChildEnds& operator=(const ChildEnds&) = delete;

    // Opens all four, above the standard three descriptors; false (with errno) when one fails.
    bool open();
    // In the forked child: a session of its own with the terminal as its controlling terminal and
    // standard files, and the channel's end kept across the exec. Async-signal-safe.
    void becomeChild() const;
    // In the parent after the fork: the child's ends are the child's alone.
    void closeChildsEnds();
    // The host's environment with the terminal's type and the screen channel (its descriptor, and
    // whether the child's machine keeps real time).
    std::vector<std::string> childEnvironment(bool realClock) const;
};

}  // namespace pc
