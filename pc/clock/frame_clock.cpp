/*
 * Maps a count of dots since power-on onto the mode 3 frame: the input status 1 bits at a moment,
 * the next moment those bits or the vertical state change, and the conversion between retrace
 * numbers and dots. The functions share no state, and each one first reduces the count modulo
 * DotsPerFrame (404100 dots).
 */
#include "pc/clock/frame_clock.h"

namespace pc {

using namespace timing;

uint8_t inputStatusAt(uint64_t dots) {
    const uint64_t inFrame = dots % DotsPerFrame;
    const uint64_t line = inFrame / DotsPerLine;
    const uint64_t dot = inFrame % DotsPerLine;
    uint8_t status = 0;
    if (line >= DisplayedLines || dot >= DisplayedDotsPerLine) status |= VgaStatusDisplayDisabled;
    if (line >= RetraceStartLine && line < RetraceEndLine) status |= VgaStatusVerticalRetrace;
    return status;
}

uint64_t nextVerticalEdge(uint64_t dots) {
    const uint64_t frameStart = dots - dots % DotsPerFrame;
    const uint64_t inFrame = dots % DotsPerFrame;
    const uint64_t edges[] = {DisplayedLines * DotsPerLine, RetraceStart, RetraceEnd, DotsPerFrame};
    for (uint64_t edge : edges) {
        if (inFrame < edge) return frameStart + edge;
    }
    return frameStart + DotsPerFrame;
}

uint64_t nextStatusEdge(uint64_t dots) {
    const uint64_t inFrame = dots % DotsPerFrame;
    const uint64_t line = inFrame / DotsPerLine;
    if (line < DisplayedLines) {
        const uint64_t lineStart = dots - inFrame % DotsPerLine;
        if (inFrame % DotsPerLine < DisplayedDotsPerLine) return lineStart + DisplayedDotsPerLine;
        if (line + 1 < DisplayedLines) return lineStart + DotsPerLine;
        // The horizontal blanking of the last displayed line runs on into the vertical blanking.
        return dots - inFrame + RetraceStart;
    }
    return nextVerticalEdge(dots);
}

uint64_t retracesBegunBy(uint64_t dots) {
    // Retrace 1 begins at dot 370800. For dots 774900, (774900 - 370800) / 404100 + 1 gives 2.
    if (dots < RetraceStart) return 0;
    return (dots - RetraceStart) / DotsPerFrame + 1;
}

uint64_t retraceStartOfFrame(uint64_t n) {
    return n == 0 ? 0 : (n - 1) * DotsPerFrame + RetraceStart;
}

}  // namespace pc
