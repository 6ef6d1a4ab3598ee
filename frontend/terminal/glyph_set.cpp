#include "frontend/terminal/glyph_set.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "frontend/common/cp437.h"

namespace frontend {

namespace {

constexpr size_t MaxGlyph = 32;  // enable, on, the character, off

struct GlyphTable {
    char bytes[256][MaxGlyph];
    uint8_t lengths[256];
    bool lineDrawing[256];  // switched on and off around it
    bool utf8 = true;
    bool halves = true;
    bool solidBlock = true;
    std::string off;  // what ends a run of line drawing
    std::string start;  // what begins one: enable and on
};

GlyphTable makeUtf8Table() {
    GlyphTable table;
    for (int c = 0; c < 256; ++c) {
        table.lengths[c] = static_cast<uint8_t>(utf8OfCp437(static_cast<uint8_t>(c), table.bytes[c]));
        table.lineDrawing[c] = false;
    }
    return table;
}

GlyphTable& table() {
    static GlyphTable glyphs = makeUtf8Table();
    return glyphs;
}

// The VT100 line-drawing character (terminfo acsc's first of a pair) for a glyph, or 0.
char lineDrawingOf(char32_t u) {
    switch (u) {
    case 0x2500: case 0x2550: return 'q';                                // horizontal lines
    case 0x2502: case 0x2551: return 'x';                                // vertical lines
    case 0x250C: case 0x2554: case 0x2552: case 0x2553: return 'l';      // top left corners
    case 0x2510: case 0x2557: case 0x2555: case 0x2556: return 'k';      // top right
    case 0x2514: case 0x255A: case 0x2558: case 0x2559: return 'm';      // bottom left
    case 0x2518: case 0x255D: case 0x255B: case 0x255C: return 'j';      // bottom right
    case 0x251C: case 0x2560: case 0x255E: case 0x255F: return 't';      // tees pointing right
    case 0x2524: case 0x2563: case 0x2561: case 0x2562: return 'u';      // pointing left
    case 0x252C: case 0x2566: case 0x2564: case 0x2565: return 'w';      // pointing down
    case 0x2534: case 0x2569: case 0x2567: case 0x2568: return 'v';      // pointing up
    case 0x253C: case 0x256C: case 0x256A: case 0x256B: return 'n';      // crosses
    case 0x2591: case 0x2592: case 0x2593: return 'a';                   // shades: a checker board
    case 0x2588: case 0x25A0: return '0';                                // full block, square
    case 0x2584: return 's';                                             // lower half: scan line 9
    case 0x2580: return 'o';                                             // upper half: scan line 1
    case 0x2219: case 0x00B7: case 0x2022: return '~';                   // bullets
    case 0x00B0: return 'f';
    case 0x00B1: return 'g';
    case 0x2265: return 'z';
    case 0x2264: return 'y';
    case 0x03C0: return '{';
    case 0x00A3: return '}';
    case 0x2666: return '`';
    case 0x2191: case 0x25B2: return '-';                                // arrows up
    case 0x2193: case 0x25BC: return '.';                                // down
    case 0x2192: case 0x25BA: return '+';                                // right
    case 0x2190: case 0x25C4: return ',';                                // left
    default: return 0;
    }
}

// A plain look-alike of a glyph, or 0.
char lookAlikeOf(char32_t u) {
    switch (u) {
    case 0x2500: case 0x2504: case 0x25AC: case 0x2194: return '-';
    case 0x2550: case 0x2261: return '=';
    case 0x2502: case 0x2551: case 0x258C: case 0x2590: case 0x2195: case 0x21A8: return '|';
    case 0x2591: case 0x2219: case 0x00B7: return '.';
    case 0x2592: return ':';
    case 0x2593: case 0x2588: case 0x25A0: case 0x25D8: case 0x25D9: return '#';
    case 0x2584: return '_';
    case 0x2580: case 0x2191: case 0x25B2: case 0x2302: return '^';
    case 0x2193: case 0x25BC: case 0x221A: return 'v';
    case 0x2192: case 0x25BA: case 0x2265: return '>';
    case 0x2190: case 0x25C4: case 0x2264: return '<';
    case 0x263A: case 0x263B: case 0x25CB: case 0x00B0: return 'o';
    case 0x2665: case 0x2666: case 0x2663: case 0x2660: case 0x2022: case 0x263C: return '*';
    case 0x2642: return 'm';
    case 0x2640: return 'f';
    case 0x266A: case 0x266B: return 'd';
    case 0x203C: return '!';
    case 0x00B6: return 'P';
    case 0x00A7: return 'S';
    case 0x221F: return 'L';
    case 0x00A0: return ' ';
    case 0x00B1: return '+';
    case 0x00F7: return '/';
    case 0x2248: return '~';
    case 0x2320: return '(';
    case 0x2321: return ')';
    case 0x207F: return 'n';
    case 0x00B2: return '2';
    case 0x221E: return '8';
    case 0x2229: return 'n';
    default: break;
    }
    // Box corners, tees and crosses.
    if (u >= 0x2500 && u <= 0x257F) return '+';
    return 0;
}

bool printable(const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return n > 0;
}

// The bytes of UTF-8 text in the character set, or false.
bool convert(iconv_t converter, const char* utf8, size_t length, char* out, size_t& outLength) {
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8);
    size_t left = length, room = MaxGlyph;
    char* at = out;
    if (iconv(converter, &in, &left, &at, &room) == static_cast<size_t>(-1) || left != 0) return false;
    // Shift back to the initial state, for sets with shifts.
    if (iconv(converter, nullptr, nullptr, &at, &room) == static_cast<size_t>(-1)) return false;
    outLength = static_cast<size_t>(at - out);
    // One byte a cell: a character of several bytes in a set of several (EUC, Shift_JIS) may take
    // two cells, and one with shifts changes how the following bytes are read.
    return outLength == 1 && printable(out, outLength) && !(outLength == 1 && out[0] == '?' && !(length == 1 && utf8[0] == '?'));
}

// The locale's character set, as its name gives it when the locale is not installed.
std::string codesetOfName() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    if (!name) return "";
    const char* dot = std::strchr(name, '.');
    if (!dot) return "";
    std::string codeset = dot + 1;
    if (const size_t at = codeset.find('@'); at != std::string::npos) codeset.resize(at);
    return codeset;
}

std::string localeCodeset() {
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale) return codesetOfName();
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
}

bool namesUtf8OrNothing(const std::string& codeset) {
    std::string plain;
    for (char c : codeset)
        if (c != '-' && c != '_') plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return plain.empty() || plain == "UTF8" || plain == "ANSIX3.41968" || plain == "ASCII" || plain == "USASCII" ||
           plain == "646" || plain == "POSIX" || plain == "C";
}

}  // namespace

void chooseUtf8Glyphs() { table() = makeUtf8Table(); }

void chooseGlyphSet(const LineDrawingSet& lineDrawing, const char* codeset) {
    const std::string set = codeset ? codeset : localeCodeset();
    if (namesUtf8OrNothing(set)) return chooseUtf8Glyphs();
    GlyphTable glyphs = makeUtf8Table();
    glyphs.utf8 = false;
    const iconv_t exact = iconv_open(set.c_str(), "UTF-8");
    const bool switches = !lineDrawing.on.empty() && !lineDrawing.off.empty() &&
                          lineDrawing.enable.size() + lineDrawing.on.size() + 1 + lineDrawing.off.size() <= MaxGlyph;
    glyphs.off = lineDrawing.off;
    glyphs.start = lineDrawing.enable + lineDrawing.on;
    for (int c = 0; c < 256; ++c) {
        const char32_t u = Cp437ToUnicode[c];
        char utf8[4];
        const int length = utf8OfCp437(static_cast<uint8_t>(c), utf8);
        size_t n = 0;
        char* out = glyphs.bytes[c];
        if (convert(exact, utf8, static_cast<size_t>(length), out, n)) {
            glyphs.lengths[c] = static_cast<uint8_t>(n);
            continue;
        }
        // The terminal's line drawing: the character acsc pairs with the VT100 one.
        const char vt100 = lineDrawingOf(u);
        const char* drawn = nullptr;
        for (size_t i = 0; switches && vt100 && i + 1 < lineDrawing.pairs.size(); i += 2)
            if (lineDrawing.pairs[i] == vt100) drawn = &lineDrawing.pairs[i + 1];
        if (drawn && static_cast<uint8_t>(*drawn) >= 0x20 && *drawn != 0x7F) {
            const std::string bytes = glyphs.start + *drawn + glyphs.off;
            std::memcpy(out, bytes.data(), bytes.size());
            glyphs.lengths[c] = static_cast<uint8_t>(bytes.size());
            glyphs.lineDrawing[c] = true;
            continue;
        }
        // A letter the set lacks: without its accent.
        static constexpr char Letters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>";
        if (c >= 0x80 && c < 0x80 + static_cast<int>(sizeof Letters) - 1) {
            out[0] = Letters[c - 0x80];
            glyphs.lengths[c] = 1;
            continue;
        }
        if (const char alike = lookAlikeOf(u)) {
            out[0] = alike;
            glyphs.lengths[c] = 1;
            continue;
        }
        out[0] = '?';
        glyphs.lengths[c] = 1;
    }
    if (exact != reinterpret_cast<iconv_t>(-1)) iconv_close(exact);
    // True halves and a solid block only where the set has them as they are (code page 437's own
    // characters, or the line-drawing block).
    auto own = [&](uint8_t c) {
        char utf8[4];
        const int length = utf8OfCp437(c, utf8);
        size_t n = 0;
        char scratch[MaxGlyph];
        const iconv_t converter = iconv_open(set.c_str(), "UTF-8");
        const bool shown = convert(converter, utf8, static_cast<size_t>(length), scratch, n);
        if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
        return shown;
    };
    glyphs.halves = own(0xDC) && own(0xDF) && own(0xDD) && own(0xDE);
    glyphs.solidBlock = own(0xDB) || glyphs.lineDrawing[0xDB];
    table() = glyphs;
}

bool glyphsAreUtf8() { return table().utf8; }
bool halfBlocksShown() { return table().halves; }
bool solidBlockShown() { return table().solidBlock; }

void appendGlyph(std::string& out, uint8_t character) {
    const GlyphTable& glyphs = table();
    if (glyphs.lengths[character] == 1) {
        out.push_back(glyphs.bytes[character][0]);
        return;
    }
    if (glyphs.lineDrawing[character] && !glyphs.off.empty() && out.size() >= glyphs.off.size() &&
        out.compare(out.size() - glyphs.off.size(), glyphs.off.size(), glyphs.off) == 0) {
        // The run goes on: the switch back moves behind this one.
        out.resize(out.size() - glyphs.off.size());
        out.push_back(glyphs.bytes[character][glyphs.start.size()]);
        out += glyphs.off;
        return;
    }
    out.append(glyphs.bytes[character], glyphs.lengths[character]);
}

size_t glyphBytes(uint8_t character) { return table().lengths[character]; }

}  // namespace frontend
