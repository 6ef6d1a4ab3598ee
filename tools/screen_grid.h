// Reading screens for comparison: a tmux capture with colours (capture-pane -e) into cells, and a
// headless screen dump of the same program into the cells a terminal should show for it.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/common/cp437.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/colour_choice.h"
#include "frontend/terminal/terminal_picture.h"

struct GridCell {
    char32_t glyph = U' ';
    std::string fg;  // "" for the terminal's default, else "2;r;g;b", "5;n" or (the terminal's 16) "16;n"
    std::string bg;
    bool blink = false;
    bool reverse = false;  // reverse video (a terminal without colours)
    bool bold = false;     // with the terminal's 8 colours: the bright ones in front
    bool operator==(const GridCell&) const = default;
};

inline std::string describe(const GridCell& c) {
    std::ostringstream os;
    os << "U+" << std::hex << static_cast<uint32_t>(c.glyph) << std::dec << " fg[" << c.fg << "] bg[" << c.bg << "]"
       << (c.blink ? " blink" : "") << (c.reverse ? " reverse" : "") << (c.bold ? " bold" : "");
    return os.str();
}

// The one way of writing a cell among those that look the same (as frontend/terminal/cell_looks.h
// says): a blank shows only its background and a full block only its foreground, but the one is
// never the other; a half block in A on B looks like the opposite half block in B on A.
inline GridCell lookOf(GridCell c) {
    // Bold on one of the terminal's first 8 colours in front: the bright one.
    if (c.bold && c.fg.size() == 4 && c.fg.compare(0, 3, "16;") == 0 && c.fg[3] < '8') c.fg = "16;" + std::to_string(c.fg[3] - '0' + 8);
    c.bold = false;
    // The terminal's default colours named, so that reverse video can show the background's
    // colour in front and the foreground's behind.
    if (c.fg.empty()) c.fg = "default foreground";
    if (c.bg.empty()) c.bg = "default background";
    if (c.reverse) std::swap(c.fg, c.bg), c.reverse = false;
    const bool blank = c.glyph == U' ' || c.glyph == U'\u00a0';
    if (blank) return {U' ', "", c.bg, false};
    if (c.blink) return c;
    if (c.glyph == U'\u2588') return {U'\u2588', c.fg, "", false};
    if (c.glyph == U'\u2580') return {U'\u2584', c.bg, c.fg, false};
    if (c.glyph == U'\u2590') return {U'\u258c', c.bg, c.fg, false};
    return c;
}
inline bool sameLook(const GridCell& a, const GridCell& b) { return lookOf(a) == lookOf(b); }

using Grid = std::vector<std::vector<GridCell>>;

inline char32_t nextUtf8(const std::string& s, size_t& at) {
    const auto byte = static_cast<uint8_t>(s[at]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (int i = 1; i < length && at + static_cast<size_t>(i) < s.size(); ++i)
        c = (c << 6) | (static_cast<uint8_t>(s[at + static_cast<size_t>(i)]) & 0x3F);
    at += static_cast<size_t>(length);
    return c;
}

// A capture-pane -e text: lines of cells, SGR state carried from cell to cell.
inline Grid parseCapture(const std::string& text, int columns, int rows) {
    Grid grid(static_cast<size_t>(rows), std::vector<GridCell>(static_cast<size_t>(columns)));
    GridCell pen;
    int row = 0, column = 0;
    size_t at = 0;
    while (at < text.size() && row < rows) {
        const char c = text[at];
        if (c == '\n') {
            ++row;
            column = 0;
            ++at;
            continue;
        }
        if (c == '\x1b' && at + 1 < text.size() && text[at + 1] == '[') {
            size_t end = at + 2;
            while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) ++end;
            if (end < text.size() && text[end] == 'm') {
                std::vector<std::string> p;
                std::string params = text.substr(at + 2, end - at - 2), item;
                std::istringstream in(params);
                while (std::getline(in, item, ';')) p.push_back(item);
                if (p.empty()) p.push_back("0");
                for (size_t i = 0; i < p.size(); ++i) {
                    const std::string& v = p[i];
                    if (v == "0" || v.empty()) pen = GridCell{};
                    else if (v == "1") pen.bold = true;
                    else if (v == "22") pen.bold = false;
                    else if (v == "5") pen.blink = true;
                    else if (v == "25") pen.blink = false;
                    else if (v == "7") pen.reverse = true;
                    else if (v == "27") pen.reverse = false;
                    else if (v.size() == 2 && (v[0] == '3' || v[0] == '9') && v[1] <= '7')
                        pen.fg = "16;" + std::to_string(v[1] - '0' + (v[0] == '9' ? 8 : 0));
                    else if ((v.size() == 2 && v[0] == '4' && v[1] <= '7') || (v.size() == 3 && v[0] == '1' && v[1] == '0'))
                        pen.bg = "16;" + std::to_string(v.back() - '0' + (v.size() == 3 ? 8 : 0));
                    else if (v == "39") pen.fg.clear();
                    else if (v == "49") pen.bg.clear();
                    else if ((v == "38" || v == "48") && i + 1 < p.size()) {
                        std::string colour;
                        const size_t n = p[i + 1] == "2" ? 4 : 2;
                        for (size_t k = 1; k <= n && i + k < p.size(); ++k) colour += (k > 1 ? ";" : "") + p[i + k];
                        (v == "38" ? pen.fg : pen.bg) = colour;
                        i += n;
                    }
                }
            }
            at = end + 1;
            continue;
        }
        const char32_t glyph = nextUtf8(text, at);
        if (column < columns) {
            GridCell cell = pen;
            cell.glyph = glyph;
            grid[static_cast<size_t>(row)][static_cast<size_t>(column)] = cell;
        }
        ++column;
    }
    return grid;
}

// What a terminal shows for a headless dump: the characters, and the attribute's colours through
// the 16 displayed DAC colours (blink enabled, as after a mode set). With indexed colours the
// terminal display keeps the colours it gave the screens before (colour_choice.h): `memory`, given
// the dumps of those screens in the order the terminal showed them, follows it; without one the
// screen is taken as the first the palette shows.
inline Grid gridOfDump(const std::string& path, frontend::ColourDepth depth, frontend::ColourMemory* memory = nullptr) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Grid grid(25, std::vector<GridCell>(80));
    if (lines.size() < 52) return grid;
    frontend::Rgb8 dac[16];
    for (const std::string& line : lines) {
        int n, r, g, b;
        if (std::sscanf(line.c_str(), "dac %d %d,%d,%d", &n, &r, &g, &b) == 4 && n >= 0 && n < 16)
            dac[n] = {frontend::eightBitsOf(static_cast<uint8_t>(r)), frontend::eightBitsOf(static_cast<uint8_t>(g)),
                      frontend::eightBitsOf(static_cast<uint8_t>(b))};
    }
    // With indexed colours, the colours are chosen for the whole picture, as the terminal display
    // chooses them.
    frontend::ScreenColours screen{};
    for (size_t row = 0; row < 25; ++row) {
        size_t at = 0;
        for (size_t column = 0; column < 80 && at < lines[row].size(); ++column) {
            const int byte = frontend::cp437OfUnicode(nextUtf8(lines[row], at));
            const auto attr = static_cast<uint8_t>(std::stoi(lines[26 + row].substr(column * 2, 2), nullptr, 16));
            screen.characters[row][column] = static_cast<uint8_t>(byte < 0 ? '?' : byte);
            screen.foregrounds[row][column] = attr & 0x0F;
            screen.backgrounds[row][column] = (attr >> 4) & 0x07;
        }
    }
    frontend::TerminalColours chosen{};
    if (depth != frontend::ColourDepth::Direct && depth != frontend::ColourDepth::Mono)
        frontend::chooseTerminalColours(dac, frontend::colourUseOf(screen, dac), depth, true, chosen, memory);
    auto colour = [&](int n, bool background) {
        const uint8_t index = background ? chosen.background[n] : chosen.foreground[n];
        if (depth == frontend::ColourDepth::Indexed256) return "5;" + std::to_string(index);
        if (depth == frontend::ColourDepth::Ansi16 || depth == frontend::ColourDepth::Ansi8) return "16;" + std::to_string(index);
        const frontend::Rgb8 c = dac[n];
        return "2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
    };
    for (size_t row = 0; row < 25; ++row) {
        size_t at = 0;
        const std::string& chars = lines[row];
        const std::string& attrs = lines[26 + row];
        for (size_t column = 0; column < 80 && at < chars.size(); ++column) {
            GridCell& cell = grid[row][column];
            cell.glyph = nextUtf8(chars, at);
            const auto attr = static_cast<uint8_t>(std::stoi(attrs.substr(column * 2, 2), nullptr, 16));
            cell.blink = (attr & 0x80) != 0;
            cell.fg = colour(attr & 0x0F, false);
            cell.bg = colour((attr >> 4) & 0x07, true);
        }
    }
    if (depth == frontend::ColourDepth::Mono) {
        // The terminal's own colours; reverse video where the background differs from those above
        // and below (a band one row high).
        Grid mono = grid;
        for (size_t row = 0; row < 25; ++row)
            for (size_t column = 0; column < 80; ++column) {
                const std::string& bg = grid[row][column].bg;
                mono[row][column].fg = mono[row][column].bg = "";
                mono[row][column].reverse = (row == 0 || grid[row - 1][column].bg != bg) && (row == 24 || grid[row + 1][column].bg != bg);
            }
        return mono;
    }
    return grid;
}
