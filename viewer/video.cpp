/*
 * Thin wrappers that pass the viewer's mode and cursor requests to the BIOS.
 */
#include "viewer/video.h"

#include "platform/bios.h"

void setVideoMode(uint8_t mode) { biosSetVideoMode(mode); }

void hideCursor() { biosSetCursorPosition(0, 255, 255); }
