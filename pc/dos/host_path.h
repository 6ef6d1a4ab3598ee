// Host path text: joining, lexical normalisation and letter case, as the drives need it.
#pragma once
#include <string>
#include <string_view>

namespace pc {

// An absolute host path without "." and ".." components and without repeated or trailing
// slashes, made lexically: symbolic links are not followed. A relative path is taken from the
// working directory.
std::string normalHostPath(std::string_view path);

// The host's working directory, however deep; false when it has none (it vanished).
bool hostWorkingDirectory(std::string& directory);

std::string joinHostPath(std::string_view directory, std::string_view name);
bool equalIgnoringCase(std::string_view a, std::string_view b);
char upperLetter(char c);
// The name with its letters a-z in capitals.
std::string capitals(std::string_view name);

}  // namespace pc
