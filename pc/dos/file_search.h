// Looking for a file along a list of directories (dosFileSearch).
#pragma once
#include "platform/text.h"

namespace pc {

struct Dos;

// The first path under which an ordinary file of that name exists: the name itself first, then
// each directory of the ";"-separated list. Empty when nothing is found.
Text255 fileSearch(Dos& dos, const Text255& name, const Text255& directories);

}  // namespace pc
