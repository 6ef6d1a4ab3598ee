#include "platform/shared/video.h"

#include "platform/bios.h"

namespace {

// What the read-display-combination service returns in AL when the BIOS knows it.
constexpr uint8_t DisplayCombinationKnown = 0x1A;

}  // namespace

uint8_t getVideoMode() { return biosGetVideoMode(); }

void setVideoMode(uint8_t mode) { biosSetVideoMode(mode); }

void hideCursor() { biosSetCursorPosition(0, 255, 255); }

bool isVga() { return biosReadDisplayCombination().al == DisplayCombinationKnown; }
