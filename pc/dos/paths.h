// DOS path operations that the other DOS services share.
#pragma once
#include <string>
#include <string_view>

namespace pc {

// The full DOS path of a path (what dosFullPath gives, without its 255-byte limit).
std::string fullDosPath(std::string_view path);

// DOS error codes for a host errno: ENOENT 2, ENOTDIR 3, EACCES/EPERM/EISDIR 5, ENOMEM/E2BIG 8,
// ENOEXEC 11, everything else 5.
int dosErrorOfErrno(int error);

}  // namespace pc
