// The smooth-scrolling display: the text glides by scan lines under a fixed status row; the up
// and down arrows change the speed, Esc ends it.
#pragma once
#include <cstdint>

// Scan lines from the top of text line 0 to the top of the view: 0 to 16 * (LineCount - 25). The
// top line shown is ViewPixel div 16, from its scan line ViewPixel mod 16.
extern int16_t ViewPixel;
// Scan lines added to ViewPixel every frame.
extern int16_t ScrollSpeed;
// The last key read by the frame loop: its character, and its scan code when that is 0.
extern uint8_t LastKeyChar;
extern uint8_t LastScanCode;

// The whole display, from set-up to Esc; returns with mode 3 set afresh.
void runViewer();

// The parts of runViewer, in the order it calls them.
// Mode 3, the split, the status row and text lines 0 to 24 in the first copy of the ring; the
// view at the top, standing still.
void setUpView();
// One frame's work before the display registers: at most one key, the clamps at both ends, the
// lines that enter the view copied into both copies of the ring, ViewPixel moved on.
void advanceView();
// Points the display at ViewPixel, in the copy of the ring that holds the view; takes one frame.
void showView();
