// The viewer's command line: the one place that reads its options.
#pragma once
#include <string>
#include <vector>

// The command line for DOS: argument 0, then the file when one is named ("-", standard input,
// made /dev/stdin). --help and --version are answered here and end the process; a wrong option
// ends it with 2.
std::vector<std::string> readViewerOptions(int argc, char** argv);
