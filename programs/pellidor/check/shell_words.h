// The words of a command as the host's shell reads them, once the command runner has turned its
// DOS paths into host paths: quotes and backslashes taken away as /bin/sh takes them, the words
// split at unquoted blanks and operators, a comment left out. Nothing is expanded: what the shell
// would expand (a variable, a command, a pattern, a "~") is only marked, for only running the
// command could tell what it gives.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// A DOS path in a word, and where it begins in the word's two texts.
struct PathInWord {
    std::string dosPath;  // as the command writes it
    size_t hostAt = 0;    // in ShellWord::host, where its host path begins
    size_t dosAt = 0;     // in ShellWord::dos
};

struct ShellWord {
    std::string host;  // the word as the shell hands it on: DOS paths as host paths, UTF-8
    std::string dos;   // the same word with its DOS paths as written, code page 437, for messages
    std::vector<PathInWord> paths;
    std::vector<size_t> expansions;  // where in `host` the shell would expand something
    bool outputTarget = false;       // the file of a ">" or ">>": the shell makes it
    // True when the shell would expand something from byte `at` of `host` on.
    bool expandsFrom(size_t at) const;
};

std::vector<ShellWord> shellWords(std::string_view command);

}  // namespace check
