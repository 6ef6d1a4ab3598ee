// The picture's cost: one 720 x 400 frame of the desktop rendered to colour indices, the DAC step
// to 0xAARRGGBB pixels, a frame of a scrolled view with a split and panning, and the window's kept
// picture brought up to date for a view that glides by one scan line a frame (what the window does
// at each retrace of a glide).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "frontend/headless/headless.h"
#include "frontend/render/argb_frame.h"
#include "frontend/render/picture.h"
#include "frontend/render/rgb.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "screen/desktop.h"

namespace {

using namespace frontend::render;

frontend::HeadlessHost host;

// The desktop drawn by the menu's own logic on the machine, as a display reads it.
const pc::ScreenView& desktop() {
    pc::switchOn(host);
    setupDesktop();
    return pc::thisScreen();
}

// A screen of the text mode by itself, its text memory and registers written by the benchmark.
struct TextModeScreen {
    pc::Vga vga;
    std::vector<uint8_t> memory = std::vector<uint8_t>(MemoryBytes);
    uint8_t* text = memory.data() + linearAddress(ColourTextSegment, 0);
    TextModeScreen() { vga.loadTextMode(3); }
};

void BM_RenderDesktop(benchmark::State& state) {
    const pc::ScreenView& screen = desktop();
    auto picture = std::make_unique<Picture>();
    for (auto _ : state) {
        renderPicture(screen.vga, screen.memory, builtinFont(), BlinkPhase{}, *picture);
        benchmark::DoNotOptimize(picture->pixels[399][719]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderDesktop);

void BM_PictureToArgb(benchmark::State& state) {
    const pc::ScreenView& screen = desktop();
    auto picture = std::make_unique<Picture>();
    renderPicture(screen.vga, screen.memory, builtinFont(), BlinkPhase{}, *picture);
    std::vector<uint32_t> pixels(PictureWidth * PictureHeight);
    for (auto _ : state) {
        pictureToArgb(*picture, screen.vga.dac, pixels.data(), PictureWidth);
        benchmark::DoNotOptimize(pixels.back());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PictureToArgb);

void BM_RenderScrolledSplitPanned(benchmark::State& state) {
    TextModeScreen m;
    for (uint32_t i = 0; i < TextMemoryBytes; ++i) m.text[i] = static_cast<uint8_t>(i * 7);
    m.vga.latch.startAddress = 80 * 13 + 1;
    m.vga.latch.presetRowScan = 7;
    m.vga.latch.pixelPanning = 0x03;
    m.vga.crtc.regs[0x18] = 0x80;  // line compare 384
    m.vga.attribute.regs[0x10] |= 0x20;
    auto picture = std::make_unique<Picture>();
    for (auto _ : state) {
        renderPicture(m.vga, m.memory.data(), builtinFont(), BlinkPhase{}, *picture);
        benchmark::DoNotOptimize(picture->pixels[399][719]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderScrolledSplitPanned);

// The viewer's split screen: the text above, its status row below the line compare; the start
// address and preset row scan move the text on by one scan line each frame.
void BM_ArgbFrameGlide(benchmark::State& state) {
    TextModeScreen m;
    for (uint32_t i = 0; i < TextMemoryBytes; ++i) m.text[i] = static_cast<uint8_t>(i % 2 ? 0x17 : 'a' + i % 26);
    m.vga.crtc.regs[0x18] = 0x7F;  // line compare 383: the status row's 16 lines stand still
    ArgbFrame frame;
    int line = 0;
    for (auto _ : state) {
        m.vga.latch.startAddress = static_cast<uint16_t>(80 * (line / 16) % 0x2000);
        m.vga.latch.presetRowScan = static_cast<uint8_t>(line % 16);
        ++line;
        benchmark::DoNotOptimize(frame.update(m.vga, m.memory.data(), builtinFont(), BlinkPhase{}));
    }
    state.counters["drawn lines"] = frame.drawnLines();
}
BENCHMARK(BM_ArgbFrameGlide);

}  // namespace

BENCHMARK_MAIN();
