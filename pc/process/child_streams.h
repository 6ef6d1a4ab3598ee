// The standard streams of a command run on the host's terminal. The terminal the program is shown
// on takes the place of each of the program's own standard streams that is not that terminal:
// closed (`pellidor <&-`), /dev/null, a file (`nohup pellidor`, where output would go to nohup.out
// while the user sees only the key prompt), or the terminal itself opened so that the exec closes
// it. The command then reads the keys typed and its output is seen, as when it is typed at the
// shell. A redirection in the command's own text (`ls > list`) is made by the shell that runs it,
// after, and so keeps its stream.
#pragma once

namespace pc {

struct ChildStreams {
    int terminal = -1;          // the terminal the program is shown on; -1: none
    bool replaced[3] = {};      // standard input, output and error
};

// Before the fork: which of the standard streams the terminal takes the place of.
ChildStreams childStreams(int terminal);
// In the forked child, before it executes. Async-signal-safe.
void takeChildStreams(const ChildStreams& streams);

}  // namespace pc
