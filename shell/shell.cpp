/*
 * Storage for the values the shell's parts share, with their starting values.
 */
#include "shell/shell.h"

bool QuitFlag = false;
Text255 SourceDir;
BoundedText<2> SourceDrive;
Text255 DestDir;
Text255 MenuFileName;
uint8_t StartVideoMode = 0;
uint16_t MainSelection = 1;
