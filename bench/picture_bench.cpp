// The picture's cost: one 720 x 400 frame of the desktop rendered to colour indices, the DAC step
// to 0xAARRGGBB pixels (what the window does at each retrace that changed something), and a frame
// of a scrolled view with a split and panning.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "frontend/headless/headless.h"
#include "frontend/render/picture.h"
#include "frontend/render/rgb.h"
#include "pc/machine.h"
#include "screen/desktop.h"

namespace {

using namespace frontend::render;

frontend::HeadlessHost host;

void desktop() {
    pc::machine().powerOn(host);
    setupDesktop();
}

void BM_RenderDesktop(benchmark::State& state) {
    desktop();
    auto picture = std::make_unique<Picture>();
    for (auto _ : state) {
        renderPicture(pc::machine().vga, pc::machine().memory, builtinFont(), BlinkPhase{}, *picture);
        benchmark::DoNotOptimize(picture->pixels[399][719]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderDesktop);

void BM_PictureToArgb(benchmark::State& state) {
    desktop();
    auto picture = std::make_unique<Picture>();
    renderPicture(pc::machine().vga, pc::machine().memory, builtinFont(), BlinkPhase{}, *picture);
    std::vector<uint32_t> pixels(PictureWidth * PictureHeight);
    for (auto _ : state) {
        pictureToArgb(*picture, pc::machine().vga.dac, pixels.data(), PictureWidth);
        benchmark::DoNotOptimize(pixels.back());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PictureToArgb);

void BM_RenderScrolledSplitPanned(benchmark::State& state) {
    pc::Machine& m = pc::machine();
    m.powerOn(host);
    for (int i = 0; i < 0x8000; ++i) m.memory[0xB8000 + i] = static_cast<uint8_t>(i * 7);
    m.vga.latch.startAddress = 80 * 13 + 1;
    m.vga.latch.presetRowScan = 7;
    m.vga.latch.pixelPanning = 0x03;
    m.vga.crtc.regs[0x18] = 0x80;  // line compare 384
    m.vga.attribute.regs[0x10] |= 0x20;
    auto picture = std::make_unique<Picture>();
    for (auto _ : state) {
        renderPicture(m.vga, m.memory, builtinFont(), BlinkPhase{}, *picture);
        benchmark::DoNotOptimize(picture->pixels[399][719]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderScrolledSplitPanned);

}  // namespace

BENCHMARK_MAIN();
