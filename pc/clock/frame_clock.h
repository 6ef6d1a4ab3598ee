// The frame clock of mode 3: a 28.322 MHz dot clock, 900 dots a line, 449 lines a frame
// (70.087 frames a second). Lines 0-399 are displayed; vertical retrace is lines 412-413.
// Time is counted in dots since the machine was switched on.
#pragma once
#include <cstdint>

#include "platform/hardware/vga_registers.h"

namespace pc {

namespace timing {
constexpr uint64_t DotsPerSecond = 28'322'000;
constexpr uint64_t DotsPerLine = 900;
constexpr uint64_t DisplayedDotsPerLine = 720;
constexpr uint64_t LinesPerFrame = 449;
constexpr uint64_t DotsPerFrame = DotsPerLine * LinesPerFrame;
constexpr uint64_t DisplayedLines = 400;
constexpr uint64_t RetraceStartLine = 412;
constexpr uint64_t RetraceEndLine = 414;
constexpr uint64_t RetraceStart = RetraceStartLine * DotsPerLine;  // within a frame
constexpr uint64_t RetraceEnd = RetraceEndLine * DotsPerLine;
constexpr uint64_t DotsPerBusRead = 28;  // about one microsecond: one I/O read on the ISA bus
}  // namespace timing

// Input status 1 at a moment: bit 3 during vertical retrace, bit 0 whenever the display is
// disabled (horizontal blanking of a displayed line, and all of the vertical blanking).
uint8_t inputStatusAt(uint64_t dots);
// The next moment after `dots` at which input status 1 changes.
uint64_t nextStatusEdge(uint64_t dots);
// The next moment after `dots` at which the vertical state changes (display end, retrace start,
// retrace end, frame start).
uint64_t nextVerticalEdge(uint64_t dots);
// Number of vertical retraces begun up to and including the moment `dots`.
uint64_t retracesBegunBy(uint64_t dots);
// The moment frame n's vertical retrace begins (frame 1 is the first retrace after power-on).
uint64_t retraceStartOfFrame(uint64_t n);

}  // namespace pc
