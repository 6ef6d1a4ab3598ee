// The title box, the main menu window and the main menu's key loop.
#pragma once

// The most entry rows the main menu shows: 16 keep its window clear of the status row. A longer
// menu scrolls its rows under the highlight.
constexpr int MaxMainRowsShown = 16;

// Draws the title box and the main menu window, leaving the menu's inner window current.
void drawTitleBox();
void drawMainWindow();
// Runs the main loop until QuitFlag is set.
void runMainMenu();
