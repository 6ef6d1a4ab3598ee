// The console's own state (its window and text colour), started anew at power-on.
#pragma once
#include <string_view>

namespace pc {

void powerOnConsole();

// What the console wrote since the screen was last cleared (by the console or a video mode set):
// the message a program leaves when it ends there. The last few kilobytes of it.
std::string_view consoleTextSinceClear();
void forgetConsoleText();

}  // namespace pc
