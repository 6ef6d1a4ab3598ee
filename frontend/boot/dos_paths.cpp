#include "frontend/boot/dos_paths.h"

#include "pc/dos/drives.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"

namespace frontend {

std::string dosPathOf(const std::string& hostPath) { return pc::dosPathOfHost(hostPath); }

std::string hostPathOf(std::string_view dosPath) { return pc::lookUpHost(pc::fullDosPath(dosPath)).path; }

}  // namespace frontend
