// Looking over the loaded menu for what the program passes over when it runs: entries that do
// nothing, submenus no entry opens, action lines that never run, placeholders left as written.
// What it finds goes out as notes (platform/menu_notes.h), to the checker of menu files.
#pragma once

// Notes what MenuTable holds that the program passes over, entry by entry, as the main menu, the
// submenus and the walk of the action lines meet it. Changes nothing.
void reviewMenuTable();
