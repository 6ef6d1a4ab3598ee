// Matching a directory entry's name against a search pattern with the DOS wildcards.
#pragma once
#include <string_view>

namespace pc {

// Letter case is ignored. "?" stands for one character other than ".", or for none just before a
// "." or the end of the name (FILE?.TXT finds FILE.TXT). "*" stands for any run of characters.
// A "." in the pattern matches a "." or the end of the name, so "*.*" and "NAME.*" also find
// names without an extension; a pattern that ends in "." finds only names without a ".".
bool matchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace pc
