// The DAC's step: colour indices to RGB, 6-bit DAC values widened to 8 bits (frontend/common/rgb.h).
#pragma once
#include <cstdint>

#include "frontend/common/rgb.h"
#include "frontend/render/picture.h"
#include "pc/vga/dac.h"

namespace frontend::render {

using frontend::eightBitsOf;
using frontend::Rgb8;
Rgb8 rgbOfDacEntry(const pc::Dac& dac, uint8_t index);

// The picture as 8-bit RGB triples, row after row (720 x 400 x 3 bytes).
void pictureToRgb(const Picture& picture, const pc::Dac& dac, uint8_t* rgb);
// The picture as 0xAARRGGBB pixels (alpha 0xFF), rows `pitch` pixels apart.
void pictureToArgb(const Picture& picture, const pc::Dac& dac, uint32_t* pixels, int pitch);

}  // namespace frontend::render
