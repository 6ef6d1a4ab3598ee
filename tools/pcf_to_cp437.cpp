// Converts an X11 bitmap font (PCF, optionally gzip-compressed) with a Unicode encoding into the
// 8x16 font of the picture renderer: 256 glyphs in code page 437 order, 16 bytes each, top row
// first, the leftmost pixel in the high bit (4096 bytes).
//
//   pcf_to_cp437 ter-u16n_unicode.pcf.gz cp437-8x16.bin
//
// Every glyph is placed in the 8x16 cell by its metrics (left bearing, ascent below the font's
// ascent). A code page 437 character that the font lacks is an error, so the result is complete.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "frontend/common/cp437.h"
#include "frontend/render/font.h"

namespace {

// The target cell; drawGlyph drops any glyph pixel that falls outside it.
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;

// PCF table types and format bits.
constexpr uint32_t PcfAccelerators = 1u << 1;
constexpr uint32_t PcfMetrics = 1u << 2;
constexpr uint32_t PcfBitmaps = 1u << 3;
constexpr uint32_t PcfBdfEncodings = 1u << 5;
constexpr uint32_t PcfBdfAccelerators = 1u << 8;
// In a table's format word, bit 2 selects big-endian integers and bit 3 the bit order within
// bytes; below, bits 0-1 give the row padding and bits 4-5 the scan unit.
constexpr uint32_t FormatByteMsbFirst = 1u << 2;
constexpr uint32_t FormatBitMsbFirst = 1u << 3;
constexpr uint32_t FormatCompressedMetrics = 0x100;

// Bearings and extents around the glyph origin: width is right minus left, height is ascent plus
// descent.
struct Metrics {
    int left = 0, right = 0, ascent = 0, descent = 0;
};

// Reads never stop on failure: past the end, byte() returns 0 and clears ok_ for good, so one ok()
// check after all tables catches any truncation.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& data) : data_(data) {}
    bool ok() const { return ok_; }
    void seek(size_t at) { at_ = at; }
    // Bytes 01 02 03 04 give 0x01020304 with msb and 0x04030201 without.
    uint32_t u32(bool msb) {
        const uint32_t b0 = byte(), b1 = byte(), b2 = byte(), b3 = byte();
        return msb ? b0 << 24 | b1 << 16 | b2 << 8 | b3 : b3 << 24 | b2 << 16 | b1 << 8 | b0;
    }
    int32_t s32(bool msb) { return static_cast<int32_t>(u32(msb)); }
    int16_t s16(bool msb) {
        const uint16_t b0 = byte(), b1 = byte();
        return static_cast<int16_t>(msb ? b0 << 8 | b1 : b1 << 8 | b0);
    }
    uint8_t byte() {
        if (at_ >= data_.size()) {
            ok_ = false;
            return 0;
        }
        return data_[at_++];
    }

private:
    const std::vector<uint8_t>& data_;
    size_t at_ = 0;
    bool ok_ = true;
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "pcf_to_cp437: %s\n", message.c_str());
    std::exit(1);
}

// offsets index into bitmap per glyph; encoding is a table of byte1 rows by byte2 columns that
// holds glyph indices, with 0xFFFF meaning none.
struct Font {
    std::vector<Metrics> metrics;
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> bitmap;  // normalised: bytes in order, high bit leftmost
    uint32_t bitmapFormat = 0;
    int ascent = 0;
    int minByte2 = 0, maxByte2 = 0, minByte1 = 0, maxByte1 = 0;
    std::vector<uint16_t> encoding;
};

// The format word is read little-endian in every table; its bit then sets the order of the rest.
// Compressed fields are single bytes biased by 0x80, so 0x7E gives -2.
void readMetrics(Reader& r, Font& font) {
    const uint32_t format = r.u32(false);
    const bool msb = format & FormatByteMsbFirst;
    const bool compressed = format & FormatCompressedMetrics;
    const int count = compressed ? r.s16(msb) : r.s32(msb);
    for (int i = 0; i < count; ++i) {
        Metrics m;
        if (compressed) {
            m.left = r.byte() - 0x80;
            m.right = r.byte() - 0x80;
            r.byte();  // character width
            m.ascent = r.byte() - 0x80;
            m.descent = r.byte() - 0x80;
        } else {
            m.left = r.s16(msb);
            m.right = r.s16(msb);
            r.s16(msb);
            m.ascent = r.s16(msb);
            m.descent = r.s16(msb);
            r.s16(msb);  // attributes
        }
        font.metrics.push_back(m);
    }
}

// After the offsets come four total sizes, one for each padding; format & 3 chooses the one that
// applies.
void readBitmaps(Reader& r, Font& font) {
    const uint32_t format = r.u32(false);
    const bool msb = format & FormatByteMsbFirst;
    const int count = r.s32(msb);
    for (int i = 0; i < count; ++i) font.offsets.push_back(r.u32(msb));
    uint32_t sizes[4];
    for (uint32_t& size : sizes) size = r.u32(msb);
    const uint32_t size = sizes[format & 3];
    for (uint32_t i = 0; i < size; ++i) font.bitmap.push_back(r.byte());
    // Bring the data to byte order with the leftmost pixel in the high bit.
    const bool bitMsb = format & FormatBitMsbFirst;
    // Bits 4-5 give 1, 2, 4 or 8 bytes.
    const uint32_t unit = 1u << ((format >> 4) & 3);
    // Reverses the bits of each byte: 0x01 becomes 0x80.
    if (!bitMsb)
        for (uint8_t& b : font.bitmap) {
            uint8_t v = 0;
            for (int bit = 0; bit < 8; ++bit) v = static_cast<uint8_t>(v | ((b >> bit) & 1) << (7 - bit));
            b = v;
        }
    // With unit 4, the bytes A B C D of each unit become D C B A.
    if (bitMsb != msb && unit > 1)
        for (size_t at = 0; at + unit <= font.bitmap.size(); at += unit)
            for (uint32_t k = 0; k < unit / 2; ++k) std::swap(font.bitmap[at + k], font.bitmap[at + unit - 1 - k]);
    font.bitmapFormat = format;
}

void readEncodings(Reader& r, Font& font) {
    const uint32_t format = r.u32(false);
    const bool msb = format & FormatByteMsbFirst;
    font.minByte2 = r.s16(msb);
    font.maxByte2 = r.s16(msb);
    font.minByte1 = r.s16(msb);
    font.maxByte1 = r.s16(msb);
    r.s16(msb);  // default character
    // For example, byte2 from 32 to 255 and byte1 from 0 to 255 give 224 x 256 entries.
    const int count = (font.maxByte2 - font.minByte2 + 1) * (font.maxByte1 - font.minByte1 + 1);
    for (int i = 0; i < count; ++i) font.encoding.push_back(static_cast<uint16_t>(r.s16(msb)));
}

// Only the font ascent is kept; it places each glyph vertically in drawGlyph.
void readAccelerators(Reader& r, Font& font) {
    const uint32_t format = r.u32(false);
    const bool msb = format & FormatByteMsbFirst;
    for (int i = 0; i < 8; ++i) r.byte();  // flags and padding
    font.ascent = r.s32(msb);
}

// U+2591 splits into byte1 0x25 and byte2 0x91; with both minimums at 0 and byte2 up to 255, the
// index is 0x25 * 256 + 0x91.
int glyphOf(const Font& font, char32_t c) {
    const int byte1 = static_cast<int>(c >> 8), byte2 = static_cast<int>(c & 0xFF);
    if (byte1 < font.minByte1 || byte1 > font.maxByte1 || byte2 < font.minByte2 || byte2 > font.maxByte2) return -1;
    const int at = (byte1 - font.minByte1) * (font.maxByte2 - font.minByte2 + 1) + (byte2 - font.minByte2);
    const uint16_t glyph = font.encoding[static_cast<size_t>(at)];
    return glyph == 0xFFFF ? -1 : glyph;
}

// The glyph drawn into a 16-byte cell.
void drawGlyph(const Font& font, int glyph, uint8_t cell[CellHeight]) {
    const Metrics& m = font.metrics[static_cast<size_t>(glyph)];
    const int width = m.right - m.left;
    const uint32_t pad = 1u << (font.bitmapFormat & 3);
    const uint32_t rowBytes = (static_cast<uint32_t>(width) + 7) / 8;
    // The bytes of a row, rounded up to the padding: a width of 9 needs 2 bytes, and with pad 4
    // the stride is 4.
    const uint32_t stride = (rowBytes + pad - 1) / pad * pad;
    const uint32_t base = font.offsets[static_cast<size_t>(glyph)];
    for (int row = 0; row < m.ascent + m.descent; ++row) {
        // Aligns the baselines: with a font ascent of 12 and a glyph ascent of 10, the glyph's
        // first row lands at y = 2.
        const int y = font.ascent - m.ascent + row;
        if (y < 0 || y >= CellHeight) continue;
        for (int column = 0; column < width; ++column) {
            const int x = m.left + column;
            if (x < 0 || x >= CellWidth) continue;
            const size_t at = base + static_cast<uint32_t>(row) * stride + static_cast<uint32_t>(column) / 8;
            // An offset past the bitmap leaves the pixel unset instead of reading out of range.
            if (at < font.bitmap.size() && (font.bitmap[at] >> (7 - column % 8) & 1))
                cell[y] = static_cast<uint8_t>(cell[y] | 0x80 >> x);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pcf_to_cp437 FONT.pcf[.gz] OUT.bin\n");
        return 2;
    }
    std::vector<uint8_t> data;
    if (frontend::render::readWholeFile(argv[1], data) != frontend::render::FileRead::Done) fail(std::string("cannot read ") + argv[1]);
    Reader r(data);
    // The first word is compared as read little-endian. The table of contents follows: four words
    // per table, of which only type and offset are kept.
    if (r.u32(false) != 0x70636601) fail(std::string(argv[1]) + " is not a PCF font");
    const uint32_t tables = r.u32(false);
    struct Entry {
        uint32_t type, offset;
    };
    std::vector<Entry> toc;
    for (uint32_t i = 0; i < tables; ++i) {
        const uint32_t type = r.u32(false);
        r.u32(false);  // format
        r.u32(false);  // size
        toc.push_back({type, r.u32(false)});
    }
    Font font;
    bool haveAccelerators = false;
    // Tables are read in table-of-contents order, each by seeking to its offset. BDF accelerators
    // are always read, and plain ones only when none were read yet, so BDF values win in either
    // order.
    for (const Entry& e : toc) {
        r.seek(e.offset);
        if (e.type == PcfMetrics) readMetrics(r, font);
        else if (e.type == PcfBitmaps) readBitmaps(r, font);
        else if (e.type == PcfBdfEncodings) readEncodings(r, font);
        else if ((e.type == PcfBdfAccelerators || (e.type == PcfAccelerators && !haveAccelerators))) {
            readAccelerators(r, font);
            haveAccelerators = true;
        }
    }
    // Catches reads past the end, missing tables, and metrics and offset counts that disagree.
    if (!r.ok() || font.metrics.empty() || font.offsets.size() != font.metrics.size() || font.encoding.empty() ||
        !haveAccelerators)
        fail(std::string(argv[1]) + ": tables missing or cut short");

    // Zeroed, because drawGlyph only sets bits.
    uint8_t out[256][CellHeight] = {};
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = frontend::Cp437ToUnicode[byte];
        const int glyph = glyphOf(font, c);
        // The glyph index comes from the file, so it is checked against the metrics before
        // drawGlyph uses it.
        if (glyph < 0 || static_cast<size_t>(glyph) >= font.metrics.size()) {
            char message[80];
            std::snprintf(message, sizeof message, "no glyph for byte 0x%02X (U+%04X)", byte, static_cast<unsigned>(c));
            fail(message);
        }
        drawGlyph(font, glyph, out[byte]);
    }
    FILE* file = std::fopen(argv[2], "wb");
    // Writes 256 x 16 = 4096 bytes. fclose is checked too, since a buffered write can fail only
    // there.
    if (!file || std::fwrite(out, 1, sizeof out, file) != sizeof out || std::fclose(file) != 0)
        fail(std::string("cannot write ") + argv[2]);
    return 0;
}
