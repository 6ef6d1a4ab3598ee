// What a program's command line asks before the machine is switched on: --help and --version
// are answered, an unknown option is refused, "--" ends the options. What is left (argument 0
// and the operands) becomes the DOS command line.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct ProgramUsage {
    const char* name;        // the program's own name, as --version shows it
    const char* synopsis;    // the usage lines, e.g. "Usage: txtview [FILE | -]"
    const char* about;       // what the program does and reads, as paragraphs
    const char* exitStatus;  // its exit codes, one a line
};

// A program's own option: given the word, true when it took it.
using OwnOption = std::function<bool(std::string_view)>;

// The command line without its options: argument 0 without the "-" that a login shell puts in
// front of it, then the operands (the program reads the first; more are left to it as DOS leaves
// them). --help writes the usage to standard output and --version the version, each ending the
// process with 0; an unknown option writes a line and the usage to standard error and ends it
// with 2. `own`, when given, is asked first.
std::vector<std::string> readOptions(int argc, char** argv, const ProgramUsage& usage, const OwnOption& own = {});

// The usage of a program, as --help writes it.
std::string usageText(const ProgramUsage& usage);

}  // namespace frontend
