// The window display is built as a module of its own, loaded at run time only when it is chosen
// (VPC_DISPLAY=window), so that the terminal and headless displays neither link nor load SDL2.
// The module holds only the window's code; the virtual PC, the renderer and the rest it uses are
// those of the program that loads it (the programs export their symbols for it).
#pragma once
#include <string>

#include "pc/host/host.h"

// The module's file name, beside the program or in the installed library folder.
#define PELLIDOR_WINDOW_MODULE "pellidor-window.so"
// The name of its entry.
#define PELLIDOR_WINDOW_ENTRY "pellidorOpenWindow"

// Opens the window titled `title`: the display to use, or nullptr with the reason in `error`.
extern "C" pc::Host* pellidorOpenWindow(const char* title, std::string* error);
using OpenWindowFunction = pc::Host* (*)(const char* title, std::string* error);
