// The DOS error code that stands for a host error.
#pragma once

namespace pc {

// DOS error codes for a host errno: ENOENT 2, ENOTDIR 3, EACCES/EPERM/EISDIR 5, ENOMEM/E2BIG 8,
// ENOEXEC 11, everything else 5.
int dosErrorOfErrno(int error);

}  // namespace pc
