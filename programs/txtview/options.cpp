#include "programs/txtview/options.h"

#include "frontend/boot/options.h"

namespace {

const frontend::ProgramUsage Usage{
    .name = "txtview",
    .synopsis = "Usage: txtview [FILE | -]\n"
                "       txtview --help | --version",
    .about = "A text viewer that scrolls smoothly, one scan line at a time, under a status row.\n"
             "It reads FILE, or standard input for \"-\" (a pipe, /dev/stdin and <(command) are\n"
             "read too), or LEESMIJ.TXT in the working directory without one. At most 749 lines\n"
             "of at most 255 bytes; tabs stop every 8 columns.\n"
             "\n"
             "Keys: Down scrolls down faster (or up more slowly), Up the other way; Esc leaves.\n",
    .exitStatus = "  0  the viewer was left\n"
                  "  1  the file could not be shown (not found, unreadable, too many lines; a\n"
                  "     message says which)\n",
};

}  // namespace

std::vector<std::string> readViewerOptions(int argc, char** argv) {
    std::vector<std::string> commandLine = frontend::readOptions(argc, argv, Usage);
    if (commandLine.size() > 1 && commandLine[1] == "-") commandLine[1] = "/dev/stdin";
    return commandLine;
}
