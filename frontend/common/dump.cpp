/*
 * Builds the headless screen dump. It writes the displayed characters from pc::displayedText, then
 * their attribute bytes in hex, then the display registers and the 16 displayed colours as
 * key-value lines. writeScreenDump puts the same text in a file.
 */
#include "frontend/common/dump.h"

#include <cstdio>

#include "frontend/common/cp437.h"
#include "pc/host/views.h"
#include "pc/vga/display.h"

namespace frontend {

std::string screenDump(const pc::ScreenView& screen) {
    const pc::Vga& vga = screen.vga;
    pc::DisplayedText text;  // 4 kB: the rows as the display shows them
    pc::displayedText(vga, screen.memory, text);
    std::string out;
    // Reserved once, so that the appends below seldom need to grow the string.
    out.reserve(16384);
    char utf8[4];
    for (const auto& row : text.cells) {
        for (const pc::TextCell& cell : row) out.append(utf8, static_cast<size_t>(utf8OfCp437(cell.character, utf8)));
        out += '\n';
    }
    out += '\n';
    static const char Hex[] = "0123456789ABCDEF";
    for (const auto& row : text.cells) {
        for (const pc::TextCell& cell : row) {
            // Each attribute byte is written as two hex digits, high nibble first: 0x1F gives
            // "1F".
            out += Hex[cell.attribute >> 4];
            out += Hex[cell.attribute & 0x0F];
        }
        out += '\n';
    }
    out += '\n';
    char line[96];
    auto add = [&out, &line](int n) { out.append(line, static_cast<size_t>(n)); };
    // add appends as many bytes as snprintf reports it wrote into line.
    add(std::snprintf(line, sizeof line, "mode %d\n", screen.videoMode()));
    int column = 0, row = 0;
    // The position is stored 0-based and shown 1-based, so column 0, row 0 prints as "cursor 1,1".
    if (pc::cursorPosition(vga, column, row)) add(std::snprintf(line, sizeof line, "cursor %d,%d\n", column + 1, row + 1));
    else out += "cursor hidden\n";
    add(std::snprintf(line, sizeof line, "start %u\n", vga.latch.startAddress));
    add(std::snprintf(line, sizeof line, "rowscan %u\n", vga.latch.presetRowScan));
    add(std::snprintf(line, sizeof line, "linecompare %u\n", vga.crtc.lineCompare()));
    add(std::snprintf(line, sizeof line, "pan %u\n", vga.latch.pixelPanning));
    add(std::snprintf(line, sizeof line, "frame %llu\n", static_cast<unsigned long long>(screen.frame())));
    for (uint8_t colour = 0; colour < 16; ++colour) {
        const pc::Rgb6 rgb = pc::displayedColour(vga, colour);
        add(std::snprintf(line, sizeof line, "dac %u %u,%u,%u\n", colour, rgb.r, rgb.g, rgb.b));
    }
    return out;
}

bool writeScreenDump(const pc::ScreenView& screen, const char* path) {
    const std::string dump = screenDump(screen);
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(dump.data(), 1, dump.size(), file) == dump.size();
    // Both the write count and fclose are checked, because a buffered write may only fail when the
    // file is closed.
    return std::fclose(file) == 0 && written;
}

}  // namespace frontend
