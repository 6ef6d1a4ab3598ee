// The headless display's screen dump of a desktop with one framed, shadowed window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

struct Dump {
    std::vector<std::u32string> rows;  // 25 rows of 80 characters
    std::vector<std::string> attrs;    // 25 rows of 160 hex digits
    std::map<std::string, std::string> values;  // the key value lines
    int exitCode = -1;

    unsigned attr(int x, int y) const { return std::stoul(attrs[y - 1].substr((x - 1) * 2, 2), nullptr, 16); }
    char32_t ch(int x, int y) const { return rows[y - 1][x - 1]; }
    std::string value(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? "?" : found->second;
    }
};

Dump runProbe(const std::string& keys) {
    const support::RunOutcome ran = support::runHeadless({.program = PROBE, .environment = {{"VPC_KEYS", keys}}});
    EXPECT_FALSE(ran.timedOut) << "the probe did not end";
    Dump dump;
    dump.exitCode = ran.exitCode;
    for (int row = 0; row < static_cast<int>(ran.dump.rows.size()); ++row) dump.rows.push_back(ran.dump.characters(row));
    dump.attrs = ran.dump.attributeRows;
    dump.values = ran.dump.values;
    return dump;
}

TEST(HeadlessDump, DesktopWithAFramedShadowedWindow) {
    const Dump d = runProbe("");
    ASSERT_EQ(d.exitCode, 3) << "the script is used up while the probe waits for a key";
    ASSERT_EQ(d.rows.size(), 25u);
    ASSERT_EQ(d.attrs.size(), 25u);
    for (const auto& row : d.rows) ASSERT_EQ(row.size(), 80u);

    // The backdrop: lower half blocks in the pattern's blues.
    EXPECT_EQ(d.ch(1, 1), U'▄');
    EXPECT_EQ(d.attr(1, 1), 0x21u);
    EXPECT_EQ(d.attr(2, 1), 0x12u);
    EXPECT_EQ(d.attr(1, 3), 0x66u);
    // The window: columns 20-59, rows 6-15, block frame with its title, text inside.
    EXPECT_EQ(d.ch(20, 6), U'█');
    EXPECT_EQ(d.ch(21, 6), U'▀');
    EXPECT_EQ(d.ch(21, 15), U'▄');
    EXPECT_EQ(d.attr(20, 6), 0x3Bu);
    EXPECT_EQ(d.rows[5].substr(34, 9), U" Venster ");
    EXPECT_EQ(d.rows[7].substr(36, 5), U"Hallo");
    EXPECT_EQ(d.attr(37, 8), 0x3Cu);
    EXPECT_EQ(d.attr(30, 10), 0x3Fu);
    // The shadow: two columns right, one row below, the backdrop's characters in darker colours.
    // Column 4 carries the same backdrop as column 60 (the pattern repeats every 8 columns).
    auto shade = [](unsigned c) -> unsigned {
        static const unsigned map[16] = {0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3};
        return map[c >> 4] * 16 + map[c & 15];
    };
    for (int y = 7; y <= 16; ++y) {
        EXPECT_EQ(d.ch(60, y), U'▄');
        EXPECT_EQ(d.attr(60, y), shade(d.attr(4, y))) << "row " << y;
        EXPECT_EQ(d.attr(61, y), shade(d.attr(5, y))) << "row " << y;
    }
    EXPECT_EQ(d.attr(60, 6), d.attr(4, 6)) << "the top row casts no shadow to its right";
    EXPECT_EQ(d.attr(62, 10), d.attr(6, 10)) << "the shadow is two columns wide";
    EXPECT_EQ(d.attr(21, 16), d.attr(5, 16)) << "the bottom shadow starts two columns in";
    EXPECT_EQ(d.attr(22, 16), shade(d.attr(6, 16)));
    EXPECT_EQ(d.attr(30, 17), d.attr(6, 17));
    // The status text on row 25.
    EXPECT_EQ(d.rows[24].substr(30, 20), U"Druk op een toets...");
    EXPECT_EQ(d.attr(31, 25), 0x2Du);

    EXPECT_EQ(d.value("mode"), "3");
    EXPECT_EQ(d.value("cursor"), "hidden");
    EXPECT_EQ(d.value("start"), "0");
    EXPECT_EQ(d.value("linecompare"), "1023");
    EXPECT_EQ(d.value("dac 1"), "0,0,30");
    EXPECT_EQ(d.value("dac 3"), "34,28,42");
    EXPECT_EQ(d.value("dac 9"), "21,21,63");
    EXPECT_EQ(d.value("dac 15"), "63,63,63");
}

TEST(HeadlessDump, ProgramEndAfterAKeyGivesExitCodeZero) {
    const Dump d = runProbe("Enter");
    EXPECT_EQ(d.exitCode, 0);
    ASSERT_EQ(d.rows.size(), 25u);
    EXPECT_EQ(d.rows[7].substr(36, 5), U"Hallo");
}

TEST(HeadlessDump, UnknownKeyNameIsRefused) {
    const Dump d = runProbe("Up,Sideways");
    EXPECT_EQ(d.exitCode, 2);
    EXPECT_TRUE(d.rows.empty());
}

}  // namespace
