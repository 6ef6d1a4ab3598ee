// The DOS error code that stands for a host error.
#include <cerrno>

#include "pc/dos/errors.h"
#include "platform/dos.h"

namespace pc {

int dosErrorOfErrno(int error) {
    switch (error) {
    case ENOENT: return DosFileNotFound;
    case ENOTDIR: return DosPathNotFound;
    case ENOMEM:
    case E2BIG: return DosNotEnoughMemory;
    case ENOEXEC: return DosBadFormat;
    default: return DosAccessDenied;  // EACCES, EPERM, EISDIR and whatever else the host refuses
    }
}

}  // namespace pc
