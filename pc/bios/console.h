// The console's own state (its window and text colour), started anew at power-on.
#pragma once

namespace pc {

void powerOnConsole();

}  // namespace pc
