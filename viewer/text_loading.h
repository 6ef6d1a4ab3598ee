// The viewer's start-up half: which file, and its lines read into LineStore.
#pragma once
#include "platform/text.h"

// Chooses TextFileName (the first argument, upper-cased, or LEESMIJ.TXT), checks that it exists,
// and fills LineStore and LineCount: every line tab-expanded and widened to 80 characters, two
// blank lines behind the text and at least 25 lines in all. Ends the program through abortViewer
// when the file is missing, cannot be read, or has 750 lines or more (as soon as the 750th line
// is read), and with exit code 0 when Esc is typed while a read takes long.
void loadText();

// Tab stops every 8 columns within the first 80 positions: each tab there becomes the blanks up
// to and including the next multiple of 8. Tabs behind position 80 stay.
void expandTabs(Text255& line);
// Appends blanks up to 80 characters.
void widenLine(Text255& line);
