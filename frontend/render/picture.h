// The picture a VGA monitor shows in 9-dot text mode: 720 x 400 pixels, each the DAC index that
// the attribute controller sends for it. RGB is a separate step (rgb.h), as on the card, where the
// DAC turns these indices into colours.
#pragma once
#include <cstdint>

#include "frontend/render/font.h"
#include "pc/vga/vga.h"

namespace frontend::render {

constexpr int PictureWidth = 720;
constexpr int PictureHeight = 400;

struct Picture {
    uint8_t pixels[PictureHeight][PictureWidth] = {};
};

// Where the card's blink counter stands: the cursor toggles every 8 frames, blinking characters
// every 16. A still picture shows both on.
struct BlinkPhase {
    bool cursorOn = true;
    bool charactersOn = true;
    bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase blinkPhaseOfFrame(uint64_t frame);

// One scan line (0-399) of the picture: the cells of the line's source (start address, preset
// row scan and line compare split), shifted left by the pixel panning; 9 pixels a cell, the 9th
// repeating the 8th for bytes 0xC0-0xDF when line graphics is on and background otherwise;
// blinking characters and the cursor as `phase` says. `memory` is the PC's whole memory.
void renderScanLine(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase, int y,
                    uint8_t (&line)[PictureWidth]);
void renderPicture(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase, Picture& picture);

}  // namespace frontend::render
