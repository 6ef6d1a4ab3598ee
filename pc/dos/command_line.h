// Turning a DOS command tail into the arguments of a host program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct Dos;

// A command for the host's shell: every DOS path on a mapped drive in it becomes its host path as
// one single-quoted shell word, so that no byte of a host name can be shell syntax. Such a path
// begins with a mapped drive letter, a colon and a backslash, at the start of the command or
// after a blank, a tab, a quote, a backquote or one of = < > | ( ; &, and ends at the first byte
// that cannot belong to a DOS path (anything but the bytes of plain names, the backslash and
// the wildcards), so that what follows it stays the command's own shell text. Inside a quoted
// stretch of the command the quote is closed around the word. A last name with * or ? becomes
// the entries it matches as DOS matches them, one word each. The rest is left as written, its
// code page 437 characters in UTF-8 (the host's text), as are the arguments of a plain tail.
std::string hostCommand(Dos& dos, std::string_view command);
// The end of the DOS path that begins at byte `at` of a command, as hostCommand finds it; 0 when
// none begins there.
size_t dosPathEndAt(Dos& dos, std::string_view command, size_t at);

// The arguments of a tail that is no "/c" command: the tail split at blanks and tabs.
std::vector<std::string> tailArguments(std::string_view tail);

}  // namespace pc
