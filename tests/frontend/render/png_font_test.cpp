// PNG files from real headless runs of the probe program (VPC_PNG), fonts from PSF files
// (VPC_FONT), and the built-in font against a fresh conversion of its source.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/render/font.h"
#include "frontend/render/png.h"
#include "frontend/render/rgb.h"
#include "support/dump.h"
#include "support/headless_run.h"

namespace {

using namespace frontend::render;

std::string tempPath(const std::string& name) {
    static int counter = 0;
    return std::string(BUILD_DIR) + "/picture_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" + name;
}

struct ProbeRun {
    int exitCode = -1;
    std::string errors;
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    support::Dump dump;

    // The RGB colour at pixel (x, y).
    Rgb8 at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    std::u32string text(int row) const { return dump.characters(row); }
    unsigned attr(int column, int row) const { return dump.attribute(column, row); }
    // The 8-bit colour of text colour n as the dump's `dac` line gives it.
    Rgb8 colour(unsigned n) const {
        uint8_t r = 0, g = 0, b = 0;
        if (!dump.dac(static_cast<int>(n), r, g, b)) ADD_FAILURE() << "no dac line for " << n;
        return {eightBitsOf(r), eightBitsOf(g), eightBitsOf(b)};
    }
};

// The probe run headless with a key script (and a font), its picture written as a PNG file.
ProbeRun runProbe(const std::string& keys, const std::string& font = "") {
    const std::string png = tempPath("probe.png");
    support::HeadlessRun start{.program = PROBE, .environment = {{"VPC_KEYS", keys}, {"VPC_PNG", png}}};
    if (!font.empty()) start.environment.emplace_back("VPC_FONT", font);
    const support::RunOutcome ran = support::runHeadless(start);
    EXPECT_FALSE(ran.timedOut) << "the probe did not end";
    ProbeRun run;
    run.exitCode = ran.exitCode;
    run.errors = ran.errorOutput;
    run.dump = ran.dump;
    readPng(png.c_str(), run.rgb, run.width, run.height);
    std::remove(png.c_str());
    return run;
}

TEST(PngOfARun, IsThePictureOfTheMomentTheDumpShows) {
    const ProbeRun run = runProbe("Down,Down");
    ASSERT_EQ(run.exitCode, 3);  // switched off waiting for a key, pictures taken
    ASSERT_EQ(run.width, 720);
    ASSERT_EQ(run.height, 400);
    ASSERT_TRUE(run.dump.complete);
    // Every blank cell is its background colour all over, every lower half block shows its
    // background above and its foreground below: in the colours the dump's DAC lines give.
    int blanks = 0, halves = 0;
    for (int row = 0; row < 25; ++row) {
        const std::u32string text = run.text(row);
        ASSERT_EQ(text.size(), 80u);
        for (int column = 0; column < 80; ++column) {
            const unsigned a = run.attr(column, row);
            const Rgb8 fg = run.colour(a & 15), bg = run.colour(a >> 4 & 7);
            const int x0 = column * 9, y0 = row * 16;
            if (text[static_cast<size_t>(column)] == U' ') {
                ++blanks;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 9; ++x) ASSERT_EQ(run.at(x0 + x, y0 + y), bg) << column << "," << row;
            } else if (text[static_cast<size_t>(column)] == U'▄') {
                ++halves;
                for (int x = 0; x < 9; ++x) {
                    ASSERT_EQ(run.at(x0 + x, y0 + 2), bg) << column << "," << row;
                    ASSERT_EQ(run.at(x0 + x, y0 + 13), fg) << column << "," << row;
                }
            }
        }
    }
    EXPECT_GT(blanks, 100);
    EXPECT_GT(halves, 1000);
    // The highlight moved two items down: "Derde" on screen row 9 is white on red, "Eerste" is not.
    EXPECT_EQ(run.at(22 * 9 + 4, 8 * 16 + 1), (Rgb8{170, 0, 0}));
    EXPECT_EQ(run.at(22 * 9 + 4, 6 * 16 + 1), (Rgb8{0, 0, eightBitsOf(30)}));
}

// A PSF 1 font of 256 glyphs without a table: glyph g is rows of the byte g.
std::string writePsf1(const std::string& name, uint8_t charSize) {
    const std::string path = tempPath(name);
    std::ofstream out(path, std::ios::binary);
    out.put(0x36).put(0x04).put(0x00).put(static_cast<char>(charSize));
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < charSize; ++r) out.put(static_cast<char>(g));
    return path;
}

// A PSF 1 font of 256 glyphs with a Unicode table: glyph 0 is the lower half block (U+2584)
// drawn as horizontal stripes; every other glyph stands for a character the probe never shows.
std::string writePsf1WithTable() {
    const std::string path = tempPath("table.psf");
    std::ofstream out(path, std::ios::binary);
    out.put(0x36).put(0x04).put(0x02).put(16);
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 16; ++r) out.put(static_cast<char>(g == 0 ? (r % 2 ? 0x00 : 0xFF) : 0x18));
    auto entry = [&out](uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
    for (int g = 0; g < 256; ++g) {
        entry(g == 0 ? 0x2584 : static_cast<uint16_t>(0x4E00 + g));  // CJK: not in code page 437
        entry(0xFFFF);
    }
    return path;
}

void putLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A gzip-compressed PSF 2 font of two glyphs with a Unicode table: glyph 0 is the lower half
// block (U+2584) drawn as a checkerboard, glyph 1 the letter P (U+0050) as a full block.
std::string writePsf2Gz() {
    std::string data;
    putLe32(data, 0x864AB572);
    putLe32(data, 0);
    putLe32(data, 32);
    putLe32(data, 1);  // has a Unicode table
    putLe32(data, 2);
    putLe32(data, 16);
    putLe32(data, 16);
    putLe32(data, 8);
    for (int r = 0; r < 16; ++r) data += static_cast<char>(r % 2 ? 0x55 : 0xAA);
    data.append(16, static_cast<char>(0xFF));
    data += "\xE2\x96\x84\xFF";  // U+2584
    data += "P\xFE" "AB\xFF";    // U+0050, and a sequence that is not a character of its own
    const std::string path = tempPath("font.psf.gz");
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, data.data(), static_cast<unsigned>(data.size()));
    gzclose(file);
    return path;
}

TEST(FontSetting, PsfFontsReplaceTheBuiltInGlyphs) {
    const ProbeRun plain = runProbe("");
    ASSERT_EQ(plain.exitCode, 3);
    // (1,1) holds the lower half block, (40,1) the backdrop too; the title " Probe " starts at
    // column 37 of row 5.
    const std::string psf1 = writePsf1("font.psf", 16);
    const ProbeRun one = runProbe("", psf1);
    ASSERT_EQ(one.exitCode, 3) << one.errors;
    // Glyph 0xDC is rows of 11011100: its pixels follow the byte, the 9th repeats the 8th (0).
    const Rgb8 fg = one.colour(1), bg = one.colour(2);  // (1,1) is 0x21
    for (int x = 0; x < 9; ++x) EXPECT_EQ(one.at(x, 5), (x < 8 && (0xDC & 0x80 >> x)) ? fg : bg) << x;

    const std::string psf2 = writePsf2Gz();
    const ProbeRun two = runProbe("", psf2);
    ASSERT_EQ(two.exitCode, 3) << two.errors;
    // The half block is now the checkerboard; the rest keeps the built-in glyphs except P.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(two.at(x, 0), (0xAA & 0x80 >> x) ? fg : bg) << x;
        EXPECT_EQ(two.at(x, 1), (0x55 & 0x80 >> x) ? fg : bg) << x;
    }
    // A PSF 1 table works the same way.
    const std::string psf1Table = writePsf1WithTable();
    const ProbeRun table = runProbe("", psf1Table);
    ASSERT_EQ(table.exitCode, 3) << table.errors;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(table.at(x, 0), fg) << x;
        EXPECT_EQ(table.at(x, 1), bg) << x;
    }
    EXPECT_EQ(table.at(36 * 9 + 4, 64 + 8), plain.at(36 * 9 + 4, 64 + 8));  // the title's glyphs stay
    std::remove(psf1Table.c_str());

    int differing = 0, differingOutsideHalvesAndP = 0;
    for (int row = 0; row < 25; ++row) {
        const std::u32string text = plain.text(row);
        for (int column = 0; column < 80; ++column) {
            bool differs = false;
            for (int y = 0; y < 16 && !differs; ++y)
                for (int x = 0; x < 9 && !differs; ++x)
                    differs = plain.at(column * 9 + x, row * 16 + y) != two.at(column * 9 + x, row * 16 + y);
            differing += differs;
            const char32_t c = text[static_cast<size_t>(column)];
            if (differs && c != U'P' && c != U'▄') ++differingOutsideHalvesAndP;
        }
    }
    EXPECT_GT(differing, 1000);
    EXPECT_EQ(differingOutsideHalvesAndP, 0);
    for (const std::string& path : {psf1, psf2}) std::remove(path.c_str());
}

TEST(FontSetting, UnusableFontsAreRefusedWithAMessage) {
    const std::string shortGlyphs = writePsf1("font14.psf", 14);
    const std::string notAFont = tempPath("notafont.psf");
    std::ofstream(notAFont) << "hello";
    struct Case {
        std::string path, message;
    } cases[] = {
        {tempPath("missing.psf"), "VPC_FONT: cannot read"},
        {notAFont, "is not a PSF font"},
        {shortGlyphs, "is not a font of 8x16 glyphs"},
    };
    for (const Case& c : cases) {
        const ProbeRun run = runProbe("", c.path);
        EXPECT_EQ(run.exitCode, 2) << c.path;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    for (const std::string& path : {shortGlyphs, notAFont}) std::remove(path.c_str());
}

TEST(BuiltInFont, IsAFreshConversionOfItsSource) {
    const char* source = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";
    ASSERT_EQ(access(source, R_OK), 0) << source << " is not installed (Debian package xfonts-terminus)";
    const std::string out = tempPath("cp437-8x16.bin");
    const std::string command = std::string("'") + FONT_CONVERTER + "' " + source + " '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream fresh(out, std::ios::binary), kept(std::string(SOURCE_DIR) + "/frontend/render/font/cp437-8x16.bin",
                                                    std::ios::binary);
    const std::string a((std::istreambuf_iterator<char>(fresh)), {}), b((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(a.size(), 4096u);
    EXPECT_TRUE(a == b);
    // And it is the font the renderer has built in.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(builtinFont().glyphs), 4096), b);
    std::remove(out.c_str());
}

}  // namespace
