/*
 * Applies the DAC: each picture index selects a DAC entry, widened to 8-bit RGB, written either as
 * byte triples or as packed ARGB rows.
 */
#include "frontend/render/rgb.h"

namespace frontend::render {

Rgb8 rgbOfDacEntry(const pc::Dac& dac, uint8_t index) {
    return rgb8Of(dac.colours[index]);
}

void pictureToRgb(const Picture& picture, const pc::Dac& dac, uint8_t* rgb) {
    Rgb8 palette[256];
    // The 256 entries are widened once; after that, each of the 288,000 pixels is a table lookup.
    for (int i = 0; i < 256; ++i) palette[i] = rgbOfDacEntry(dac, static_cast<uint8_t>(i));
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) {
            const Rgb8& c = palette[picture.pixels[y][x]];
            *rgb++ = c.r;
            *rgb++ = c.g;
            *rgb++ = c.b;
        }
}

void pictureToArgb(const Picture& picture, const pc::Dac& dac, uint32_t* pixels, int pitch) {
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        const Rgb8 c = rgbOfDacEntry(dac, static_cast<uint8_t>(i));
        palette[i] = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
    for (int y = 0; y < PictureHeight; ++y) {
        // pitch counts pixels, not bytes. It is multiplied as a long so that the row offset is not
        // computed in int.
        uint32_t* row = pixels + static_cast<long>(y) * pitch;
        for (int x = 0; x < PictureWidth; ++x) row[x] = palette[picture.pixels[y][x]];
    }
}

}  // namespace frontend::render
