// The viewer's display run in this process on a virtual PC whose display checks every frame.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "pc/board/machine.h"
#include "pc/vga/display.h"
#include "platform/text.h"
#include "viewer/line_store.h"
#include "viewer/run_viewer.h"

namespace viewertest {

constexpr uint16_t KeyUp = 0x4800, KeyDown = 0x5000, KeyEsc = 0x011B, KeyLetter = 0x1E61, KeyPgDn = 0x5100;

// What one presented frame showed, read back from the display alone.
struct ShownFrame {
    uint64_t frame = 0;
    int pixel = -1;           // the ViewPixel the picture shows; -1 when it shows no text line
    int viewPixelAtRetrace;   // ViewPixel of the loop when the frame was presented
    bool consistent = false;  // every scan line and the status row as the view requires
};

// A display that feeds keys at given frames (one at a time, when the buffer is empty, so that each
// is read by the next pass of the frame loop) and checks the picture of every frame.
class CheckingHost : public pc::Host {
public:
    struct Key {
        uint64_t frame;
        uint16_t keystroke;
    };
    std::vector<Key> keys;
    std::vector<ShownFrame> shown;
    uint64_t frameLimit = 20000;
    std::function<void(const pc::ScreenView&)> onFrame;

    bool realTime() const override { return false; }
    void frameDone(const pc::ScreenView& m, pc::InputView&) override;
    void pollInput(pc::InputView& m) override {
        if (next_ < keys.size() && keys[next_].frame <= m.clock.frame() && m.keyboard.empty())
            m.keyboard.push(keys[next_++].keystroke);
        if (m.clock.frame() > frameLimit && m.keyboard.empty()) m.keyboard.push(KeyEsc);
    }
    void waitForInput(const pc::ScreenView&, pc::InputView& m, int) override { pollInput(m); }
    size_t keysFed() const { return next_; }

private:
    size_t next_ = 0;
};

// The number written at the start of each test line.
inline int lineNumberAt(const uint8_t* cells) {
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = cells[2 * i];
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Reads the picture back: the text line and scan line at the top, and whether every scan line
// above the split shows the right line from the right scan line, and the split the status row.
inline ShownFrame readPicture(const pc::ScreenView& m) {
    ShownFrame f;
    f.frame = m.clock.frame();
    f.viewPixelAtRetrace = ViewPixel;
    const uint8_t* text = m.memory + 0xB8000;
    const pc::ScanLineSource top = pc::scanLineSource(m.vga, 0);
    const int line = lineNumberAt(text + 2 * (top.firstCell % 0x4000));
    if (line < 0) return f;
    f.pixel = line * 16 + top.rowScan;
    bool ok = true;
    for (int y = 0; y < pc::ScanLines && ok; ++y) {
        const pc::ScanLineSource s = pc::scanLineSource(m.vga, y);
        if (s.panShift != 0) ok = false;
        if (y <= 384) {
            const int want = f.pixel + y;
            const StoredLine& stored = LineStore[want / 16 + 1];
            ok = ok && !s.belowSplit && s.rowScan == want % 16;
            for (int i = 0; i < 80 && ok; ++i) {
                const pc::TextCell cell = pc::displayCell(m.vga, m.memory, s.firstCell + static_cast<uint32_t>(i));
                ok = cell.character == stored.at(i) && cell.attribute == 0x1F;
            }
        } else {
            ok = ok && s.belowSplit && s.firstCell == 0 && s.rowScan == y - 385;
        }
    }
    // The rows as a person sees them: each the line that covers its middle scan line, and the
    // status row at the bottom.
    static pc::DisplayedText shownText;
    pc::displayedText(m.vga, m.memory, shownText);
    for (int row = 0; row < 24 && ok; ++row) {
        const StoredLine& stored = LineStore[(f.pixel + 16 * row + 8) / 16 + 1];
        for (int i = 0; i < 80 && ok; ++i) ok = shownText.cells[row][i].character == stored.at(i);
    }
    for (int i = 0; i < 80 && ok; ++i) ok = shownText.cells[24][i].character == text[2 * i] && shownText.cells[24][i].attribute == text[2 * i + 1];
    f.consistent = ok;
    return f;
}

inline void CheckingHost::frameDone(const pc::ScreenView& m, pc::InputView&) {
    shown.push_back(readPicture(m));
    if (onFrame) onFrame(m);
}

// A text of `lines` numbered lines, each 80 characters, in LineStore.
inline void fillNumberedText(int lines) {
    for (StoredLine& entry : LineStore) entry.clear();
    for (int j = 0; j < lines; ++j) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%04d line %d of the text%*s", j, j, 60, "|");
        StoredLine& entry = LineStore[j + 1];
        entry.assign(buffer);
        for (int i = entry.size(); i < 80; ++i) entry.appendChar(static_cast<char>('a' + (i + j) % 26));
    }
    LineCount = static_cast<int16_t>(lines);
}

class DisplayTest : public ::testing::Test {
protected:
    CheckingHost host;
    void SetUp() override { pc::machine().powerOn(host); }
    static pc::Machine& machine() { return pc::machine(); }
    // The shown frames after the view was first set up (the loop's frames).
    std::vector<ShownFrame> viewFrames() const {
        std::vector<ShownFrame> frames;
        for (const ShownFrame& f : host.shown)
            if (f.pixel >= 0) frames.push_back(f);
        return frames;
    }
    static int bottomPixel() { return 16 * (LineCount - 25); }
};

}  // namespace viewertest
