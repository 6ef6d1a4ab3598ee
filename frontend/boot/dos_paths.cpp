/*
 * Both functions work on the DOS that pc::thisDos() returns; hostPathOf first makes the DOS path
 * full, then looks up its host path.
 */
#include "frontend/boot/dos_paths.h"

#include "pc/dos/drives.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
#include "pc/host/this_machine.h"

namespace frontend {

std::string dosPathOf(const std::string& hostPath) { return pc::dosPathOfHost(pc::thisDos(), hostPath); }

std::string hostPathOf(std::string_view dosPath) {
    pc::Dos& dos = pc::thisDos();
    return pc::lookUpHost(dos, pc::fullDosPath(dos, dosPath)).path;
}

}  // namespace frontend
