/*
 * Reads font files and keeps the font in use. readWholeFile reads an ordinary file through zlib,
 * so packed and plain files take one path, and stops past a size limit. loadPsfFont recognises a
 * PSF 1 or PSF 2 header and reads the optional Unicode table into per-glyph character lists. It
 * then checks for 8x16 glyphs and fills one glyph per code page 437 byte, falling back to the
 * built-in glyph. useFontSetting loads the font VPC_FONT names into a file-level copy that
 * activeFont returns from then on.
 */
#include "frontend/render/font.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "frontend/common/cp437.h"
#include "frontend/common/utf8.h"

namespace frontend::render {

extern const uint8_t BuiltinFontData[4096];

FileRead readWholeFile(const char* path, std::vector<uint8_t>& out, size_t limit) {
    // Opened without waiting, so that a named pipe without a writer cannot hold the start; only
    // an ordinary file is read (a terminal would take the keys typed, a pipe may never end).
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return FileRead::Failed;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FileRead::NotAFile;
    }
    gzFile file = gzdopen(fd, "rb");  // reads uncompressed files as they are; closes fd
    if (!file) {
        close(fd);
        return FileRead::Failed;
    }
    uint8_t buffer[65536];
    int n;
    FileRead result = FileRead::Done;
    // out is appended to, not cleared, so bytes already in it count against the limit too.
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
        out.insert(out.end(), buffer, buffer + n);
        // Both what was read and what it unpacked to count: a device that never ends, a small
        // archive of a huge file.
        if (out.size() > limit || static_cast<uint64_t>(gzoffset(file)) > limit) {
            result = FileRead::TooLarge;
            break;
        }
    }
    // A break for TooLarge leaves n positive, so TooLarge stands; only a read error turns the
    // result into Failed.
    if (n < 0) result = FileRead::Failed;
    gzclose(file);
    return result;
}

namespace {

// The font VPC_FONT named; read only while activeLoaded is true.
Font active;
bool activeLoaded = false;

// The Unicode characters of each glyph, from a font's table.
using UnicodeTable = std::vector<std::vector<char32_t>>;

// PSF 1: per glyph, 16-bit little-endian values; 0xFFFE starts a sequence, 0xFFFF ends the glyph.
void readPsf1Table(const std::vector<uint8_t>& data, size_t at, size_t glyphs, UnicodeTable& table) {
    // One entry per glyph, so a table with fewer end markers than glyphs leaves the last glyphs
    // without characters.
    table.assign(glyphs, {});
    size_t glyph = 0;
    bool inSequence = false;
    // at + 1 < size makes sure both bytes of a value exist; a trailing odd byte is ignored.
    for (; at + 1 < data.size() && glyph < glyphs; at += 2) {
        const uint16_t v = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        if (v == 0xFFFF) {
            ++glyph;
            inSequence = false;
        } else if (v == 0xFFFE) {
            inSequence = true;
        } else if (!inSequence) {
            table[glyph].push_back(v);
        }
    }
}

// PSF 2: per glyph, UTF-8 characters; 0xFE starts a sequence, 0xFF ends the glyph.
void readPsf2Table(const std::vector<uint8_t>& data, size_t at, size_t glyphs, UnicodeTable& table) {
    table.assign(glyphs, {});
    size_t glyph = 0;
    bool inSequence = false;
    while (at < data.size() && glyph < glyphs) {
        const uint8_t b = data[at];
        if (b == 0xFF) {
            ++glyph;
            inSequence = false;
            ++at;
            continue;
        }
        if (b == 0xFE) {
            inSequence = true;
            ++at;
            continue;
        }
        // A character that is not Complete is not recorded, but it is still stepped over by its
        // length.
        const Utf8Character c =
            firstUtf8Character({reinterpret_cast<const char*>(data.data() + at), data.size() - at});
        if (!inSequence && c.status == Utf8Character::Complete) table[glyph].push_back(c.value);
        at += c.length;
    }
}

// The callers check that the data holds the 32-byte header before reading its fields.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16) | static_cast<uint32_t>(d[at + 3]) << 24;
}

}  // namespace

// Built on the first call and then kept for the rest of the run.
const Font& builtinFont() {
    static const Font font = [] {
        Font f;
        std::memcpy(f.glyphs, BuiltinFontData, sizeof f.glyphs);
        return f;
    }();
    return font;
}

bool loadPsfFont(const char* path, Font& font, std::string& error) {
    std::vector<uint8_t> data;
    const FileRead read = readWholeFile(path, data, LargestFontFile);
    if (read == FileRead::TooLarge) {
        error = std::string("VPC_FONT: ") + path + " is larger than a console font can be (" +
                std::to_string(LargestFontFile / 1024) + " KiB)";
        return false;
    }
    if (read == FileRead::NotAFile) {
        error = std::string("VPC_FONT: ") + path + " is not a file";
        return false;
    }
    if (read != FileRead::Done) {
        error = std::string("VPC_FONT: cannot read ") + path;
        return false;
    }
    size_t glyphs = 0, height = 0, width = 8, bytesPerGlyph = 0, first = 0;
    UnicodeTable table;
    // PSF 1 layout: two signature bytes, a mode byte and the glyph height. Glyphs are 8 wide, so
    // bytes per glyph equals the height. Mode bit 0 makes 512 glyphs, and bits 1 or 2 mean a
    // Unicode table follows the bitmaps.
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        const uint8_t mode = data[2];
        glyphs = (mode & 0x01) ? 512 : 256;
        height = bytesPerGlyph = data[3];
        first = 4;
        // The table is read only when the bitmaps fit. Otherwise it stays empty and the cut-short
        // check below refuses the file.
        if ((mode & 0x06) && data.size() >= first + glyphs * bytesPerGlyph)
            readPsf1Table(data, first + glyphs * bytesPerGlyph, glyphs, table);
    } else if (data.size() >= 32 && le32(data, 0) == 0x864AB572) {
        // PSF 2 header fields: where the bitmaps start, flags (bit 0 means a Unicode table
        // follows), glyph count, bytes per glyph, height and width.
        first = le32(data, 8);
        const uint32_t flags = le32(data, 12);
        glyphs = le32(data, 16);
        bytesPerGlyph = le32(data, 20);
        height = le32(data, 24);
        width = le32(data, 28);
        if (bytesPerGlyph != height * ((width + 7) / 8)) width = 0;  // inconsistent: refused below
        if ((flags & 1) && data.size() >= first + glyphs * bytesPerGlyph)
            readPsf2Table(data, first + glyphs * bytesPerGlyph, glyphs, table);
    } else {
        error = std::string("VPC_FONT: ") + path + " is not a PSF font";
        return false;
    }
    // Example: an 8x16 PSF 2 font with 16 bytes per glyph passes. A 9x16 one is consistent at 32
    // bytes per glyph but has width 9, so it is refused here.
    if (width != 8 || height != GlyphHeight) {
        error = std::string("VPC_FONT: ") + path + " is not a font of 8x16 glyphs";
        return false;
    }
    // A font without a Unicode table must cover all 256 bytes in order; one with a table needs
    // just one glyph, since characters it lacks fall back to the built-in glyphs.
    if (glyphs < (table.empty() ? 256u : 1u) || data.size() < first + glyphs * bytesPerGlyph) {
        error = std::string("VPC_FONT: ") + path + " is cut short";
        return false;
    }
    const uint8_t* bitmaps = data.data() + first;
    for (int byte = 0; byte < 256; ++byte) {
        size_t glyph = static_cast<size_t>(byte);
        // With a table, the lowest-numbered glyph that lists the byte's code page 437 character
        // wins; glyph == glyphs means none was found.
        if (!table.empty()) {
            glyph = glyphs;
            const char32_t wanted = Cp437ToUnicode[byte];
            for (size_t g = 0; g < glyphs && glyph == glyphs; ++g)
                for (char32_t c : table[g])
                    if (c == wanted) glyph = g;
        }
        // Sixteen bytes are the whole glyph: an 8-wide row is one byte, and the height was checked
        // to be 16.
        if (glyph < glyphs) std::memcpy(font.glyphs[byte], bitmaps + glyph * bytesPerGlyph, GlyphHeight);
        else std::memcpy(font.glyphs[byte], builtinFont().glyphs[byte], GlyphHeight);
    }
    return true;
}

const Font& activeFont() { return activeLoaded ? active : builtinFont(); }

// An unset or empty VPC_FONT returns to the built-in font and counts as success.
bool useFontSetting(std::string& error) {
    const char* path = std::getenv("VPC_FONT");
    if (!path || !*path) {
        activeLoaded = false;
        return true;
    }
    Font font;
    // Loading into a local font first leaves the active font unchanged when the new one is
    // refused.
    if (!loadPsfFont(path, font, error)) return false;
    active = font;
    activeLoaded = true;
    return true;
}

}  // namespace frontend::render
