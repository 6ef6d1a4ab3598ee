// The DOS environment, which is the host's (dosGetEnv).
#pragma once
#include <string_view>

#include "platform/text.h"

namespace pc {

struct Dos;

// The value of an environment variable, its name compared in capitals; PATH and COMSPEC in DOS
// form.
Text255 environmentValue(Dos& dos, std::string_view name);

}  // namespace pc
