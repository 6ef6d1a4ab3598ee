/*
 * Reads a program's command line before the machine starts and builds its help text. readOptions
 * walks the arguments once. It hands each option first to the program's own handler, answers
 * --help and --version itself, and refuses anything else through refuse, which also prints
 * usageText. The words it keeps become the DOS command line. usageText joins the program's
 * ProgramUsage strings with the shared Options, Settings and CommonExitStatus texts.
 */
#include "frontend/boot/options.h"

#include <cstdio>
#include <cstdlib>

namespace frontend {

namespace {

// The settings both programs read, as --help lists them.
constexpr const char* Settings =
    "Settings (environment):\n"
    "  VPC_DISPLAY  terminal, window or headless (default: the terminal when there is one,\n"
    "               else a window when DISPLAY is set)\n"
    "  VPC_ADAPTER  vga (default), ega or cga\n"
    "  VPC_DRIVES   more DOS drives, e.g. C=/srv/dos;D=/media/cd (Z: is the host's root)\n"
    "  VPC_KEYS     headless: the keys, e.g. Down,Enter,@100,Esc\n"
    "  VPC_DUMP     headless: a file to write the screen to as text\n"
    "  VPC_PNG      headless: a file to write the picture to as a PNG\n"
    "  VPC_FRAMES   headless: switch the machine off after this many frames\n"
    "  VPC_SCALE    window: a scale factor from 1 to 8 (default 2)\n"
    "  VPC_ASPECT   window: 4:3, or 1:1 (default)\n"
    "  VPC_FONT     window and PNG: a PSF font of 8x16 glyphs instead of the built-in one\n"
    "  COMSPEC      the command interpreter for commands (default /bin/sh)\n";

// Listed in --help after the program's about text; readOptions itself answers each of these
// options.
constexpr const char* Options =
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --         end of the options (for a file whose name begins with \"-\")\n";

// Appended after usage.exitStatus, so each program writes only the codes that are its own.
constexpr const char* CommonExitStatus =
    "  2  a wrong option or setting, or no display to show the screen on\n"
    "  3  headless: the machine was switched off (keys used up, or VPC_FRAMES passed)\n"
    "  128+N  ended by signal N\n";

// Exit code 2 is the one the shared exit-status text gives for a wrong option; the usage follows
// the complaint on standard error.
[[noreturn]] void refuse(const ProgramUsage& usage, const std::string& complaint) {
    std::fprintf(stderr, "%s: %s\n%s", usage.name, complaint.c_str(), usageText(usage).c_str());
    std::exit(2);
}

}  // namespace

std::string usageText(const ProgramUsage& usage) {
    std::string text = usage.synopsis;
    text += "\n\n";
    text += usage.about;
    text += "\n";
    text += Options;
    text += "\n";
    text += Settings;
    text += "\nExit status:\n";
    text += usage.exitStatus;
    text += CommonExitStatus;
    text += "\nSee ";
    text += usage.name;
    text += "(1).\n";
    return text;
}

std::vector<std::string> readOptions(int argc, char** argv, const ProgramUsage& usage, const OwnOption& own) {
    std::vector<std::string> words;
    // A login shell is started with a "-" before its name: that is no part of the name.
    std::string_view program = argc > 0 && argv[0] ? argv[0] : usage.name;
    // A name that is just "-" is kept as it is, since removing the dash would leave it empty.
    if (program.size() > 1 && program[0] == '-') program.remove_prefix(1);
    words.emplace_back(program);
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        // A null argument counts as an empty word; being shorter than two characters, it becomes
        // an operand.
        const std::string_view word = argv[i] ? argv[i] : "";
        if (options && word == "--") {
            options = false;
        } else if (options && word.size() > 1 && word[0] == '-') {
            // The program's own option is asked before --help and --version, so it can take either
            // of them.
            if (own && own(word)) continue;
            if (word == "--help") {
                std::fputs(usageText(usage).c_str(), stdout);
                // A failed flush, such as on a full disk, turns the exit code from 0 into 1.
                std::exit(std::fflush(stdout) == 0 ? 0 : 1);
            }
            if (word == "--version") {
                std::printf("%s %s\n", usage.name, PELLIDOR_VERSION);
                std::exit(std::fflush(stdout) == 0 ? 0 : 1);
            }
            refuse(usage, "unknown option '" + std::string(word) + "'");
        } else {
            // A lone "-" lands here because its size is 1, so it stays an operand, as does every
            // word after "--".
            words.emplace_back(word);
        }
    }
    return words;
}

}  // namespace frontend
