// Loading the window display: its module is looked for beside the program (the build tree and
// a portable copy) and then in the library folder of the installation the program belongs to.
#pragma once
#include <string>

#include "pc/host/host.h"

namespace frontend {

// The window display titled `title`, or nullptr with a message in `error` when the module is not
// there, cannot be loaded, or cannot open a window.
pc::Host* openWindowDisplay(const std::string& title, std::string& error);

}  // namespace frontend
