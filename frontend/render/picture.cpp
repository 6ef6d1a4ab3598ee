/*
 * Turns the VGA's text-mode state into DAC indices one scan line at a time. For each line it
 * fetches the 81 cells its source starts at and looks up each cell's glyph row. It maps each pixel
 * to foreground or background through the 16 attribute colours, adds the ninth column and the
 * cursor, and then takes 720 pixels from the pan shift on.
 */
#include "frontend/render/picture.h"

#include "pc/vga/display.h"

namespace frontend::render {

namespace {

constexpr int Cell = pc::CellWidth;
// One cell more than the screen is wide, for the pixels that panning brings in on the right.
constexpr int FetchedCells = pc::ScreenColumns + 1;

}  // namespace

// Example: frame 8 gives cursor off and characters on; frame 16 gives cursor on and characters
// off.
BlinkPhase blinkPhaseOfFrame(uint64_t frame) { return {(frame / 8) % 2 == 0, (frame / 16) % 2 == 0}; }

void renderScanLine(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase, int y,
                    uint8_t (&line)[PictureWidth]) {
    const pc::AttributeController& ac = vga.attribute;
    if (!ac.displayEnabled()) {
        // With the palette address source off the attribute controller sends the overscan colour.
        for (uint8_t& pixel : line) pixel = static_cast<uint8_t>(ac.overscanColour() & vga.dac.pixelMask);
        return;
    }
    uint8_t dacIndex[16];
    // The 16 attribute colours are mapped to DAC indices once per line, not once per pixel.
    for (uint8_t colour = 0; colour < 16; ++colour) dacIndex[colour] = pc::dacIndexOfColour(vga, colour);

    const pc::ScanLineSource source = pc::scanLineSource(vga, y);
    const pc::Crtc& crtc = vga.crtc;
    const bool cursorRow = phase.cursorOn && !crtc.cursorDisabled() && source.rowScan >= crtc.cursorStart() &&
                           source.rowScan <= crtc.cursorEnd();
    const uint16_t cursorCell = crtc.cursorLocation();

    uint8_t fetched[FetchedCells * Cell];
    for (int column = 0; column < FetchedCells; ++column) {
        const auto cell = static_cast<uint16_t>(source.firstCell + column);
        const pc::TextCell text = pc::displayCell(vga, memory, cell);
        uint8_t foreground = text.attribute & 0x0F;
        const uint8_t background = pc::backgroundOf(vga, text.attribute);
        // A blinking cell in its off phase draws its foreground as background, so only the
        // background shows.
        if (pc::blinks(vga, text.attribute) && !phase.charactersOn) foreground = background;
        // Rows past the 16 of a glyph (a maximum scan line above 15) are blank.
        uint8_t bits = source.rowScan < GlyphHeight ? font.glyphs[text.character][source.rowScan] : 0;
        // The ninth column copies the glyph's rightmost bit only for bytes 0xC0-0xDF with line
        // graphics on; otherwise it is background.
        bool ninth = ac.lineGraphics() && text.character >= 0xC0 && text.character <= 0xDF && (bits & 1);
        if (cursorRow && cell == cursorCell) {
            // The cursor fills all nine pixels of the cell's row in the foreground colour.
            bits = 0xFF;
            ninth = true;
        }
        uint8_t* out = fetched + column * Cell;
        for (int x = 0; x < 8; ++x) out[x] = dacIndex[(bits & (0x80 >> x)) ? foreground : background];
        out[8] = dacIndex[ninth ? foreground : background];
    }
    // Starting at panShift drops that many pixels on the left; the 81st cell supplies the ones
    // shifted in on the right.
    for (int x = 0; x < PictureWidth; ++x) line[x] = fetched[x + source.panShift];
}

void renderPicture(const pc::Vga& vga, const uint8_t* memory, const Font& font, BlinkPhase phase, Picture& picture) {
    for (int y = 0; y < PictureHeight; ++y) renderScanLine(vga, memory, font, phase, y, picture.pixels[y]);
}

}  // namespace frontend::render
