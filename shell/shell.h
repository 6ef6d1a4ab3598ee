// The menu shell: the menu program's own logic (pellidor), written as a DOS program against the
// platform (platform/) and the text screen layer (screen/): its main line and main menu, the menu
// file and the table loaded from it, submenus, actions and the command runner, placeholders and
// the choice dialog. Here: the values its parts share, set up by the main line.
#pragma once
#include <cstdint>

#include "platform/text.h"

// The program's name and version: the first console line and the text of the exit banner.
// It fits the 76 columns right of the banner's third inner column.
constexpr char BannerLine[] = "Pellidor versie 1.1 - menuprogramma";

// True ends the main loop: the quit question or an "<END>" action sets it.
extern bool QuitFlag;
// The program's directory in upper case, drive included, ending with a backslash.
extern Text255 SourceDir;
// The drive letter and colon of the program's full path.
extern BoundedText<2> SourceDrive;
// The destination directory: empty for the whole run.
extern Text255 DestDir;
// Full path of the menu definition file, in upper case.
extern Text255 MenuFileName;
// The video mode in force just before the desktop was drawn.
extern uint8_t StartVideoMode;
// The highlighted main entry.
extern uint16_t MainSelection;
