/*
 * Reads txtview's command line through the shared frontend reader and turns a "-" argument into
 * /dev/stdin, refusing it when standard input is a terminal.
 */
#include "programs/txtview/options.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/boot/options.h"

namespace {

// Name, synopsis, description and exit statuses handed to the shared option reader.
const frontend::ProgramUsage Usage{
    .name = "txtview",
    .synopsis = "Usage: txtview [FILE | -]\n"
                "       txtview --help | --version",
    .about = "A text viewer that scrolls smoothly, one scan line at a time, under a status row.\n"
             "It reads FILE, or standard input for \"-\" when it is no terminal (a pipe, /dev/stdin\n"
             "and <(command) are read too), or LEESMIJ.TXT in the working directory without\n"
             "one. At most 749 lines of at most 255 bytes; tabs stop every 8 columns.\n"
             "\n"
             "Keys: Down scrolls down faster (or up more slowly), Up the other way; Esc leaves.\n",
    .exitStatus = "  0  the viewer was left\n"
                  "  1  the file could not be shown (not found, unreadable, a terminal, too many\n"
                  "     lines; a message says which)\n",
};

}  // namespace

std::vector<std::string> readViewerOptions(int argc, char** argv) {
    std::vector<std::string> commandLine = frontend::readOptions(argc, argv, Usage);
    // Only "-" as the first argument is rewritten; any other name passes on unchanged.
    if (commandLine.size() > 1 && commandLine[1] == "-") {
        // Standard input that is the terminal holds no text: the text is piped in or named.
        if (isatty(STDIN_FILENO)) {
            // Ends with status 2 before the machine is booted, so no display is set up.
            std::fputs("txtview: standard input is a terminal: pipe the text in, or name a file\n", stderr);
            std::exit(2);
        }
        // Named as a file so that the viewer opens standard input by path, which also covers
        // pipes.
        commandLine[1] = "/dev/stdin";
    }
    return commandLine;
}
