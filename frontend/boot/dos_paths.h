// Host paths and the DOS paths that name them, for a program's main() that chooses its files
// once DOS is up and names them to the user as the host spells them.
#pragma once
#include <string>
#include <string_view>

namespace frontend {

// The DOS path that names a host path (a name DOS cannot carry by its alias).
std::string dosPathOf(const std::string& hostPath);
// The host path a DOS path names, the names found as the host spells them (the rest as written).
std::string hostPathOf(std::string_view dosPath);

}  // namespace frontend
