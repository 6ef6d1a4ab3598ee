// The machine's frame clock: virtual, running as fast as the program polls, or real, following
// the host's time without burning a host core.
#include <algorithm>

#include "pc/machine.h"

namespace pc {

namespace {

// Conversions between host nanoseconds and dots, split so that neither product can overflow.
int64_t nanosecondsOfDots(uint64_t dots) {
    const uint64_t seconds = dots / timing::DotsPerSecond;
    const uint64_t rest = dots % timing::DotsPerSecond;
    return static_cast<int64_t>(seconds * 1'000'000'000u + rest * 1'000'000'000u / timing::DotsPerSecond);
}

uint64_t dotsOfNanoseconds(uint64_t ns) {
    const uint64_t seconds = ns / 1'000'000'000u;
    const uint64_t rest = ns % 1'000'000'000u;
    return seconds * timing::DotsPerSecond + rest * timing::DotsPerSecond / 1'000'000'000u;
}

bool inVerticalBlank(uint64_t dots) {
    return dots % timing::DotsPerFrame >= timing::DisplayedLines * timing::DotsPerLine;
}

// The real clock's rules of thumb.
// How far the clock may run ahead of the host to reach a near edge at once instead of sleeping
// for it: a little more than the vertical blank after the retrace (35 lines), so that the short
// waits around the retrace cost no wake-up. A later, longer sleep gives the time back.
constexpr int64_t MaxLead = 40 * timing::DotsPerLine;
// How much of the time lost to late wake-ups one sleep gives back: the clock keeps 70.09 frames a
// second on average, and no frame is hurried by more than a few per cent.
constexpr int64_t MaxRepay = timing::DotsPerFrame / 16;
// Reads inside the displayed lines before a program spinning there is put to sleep until the
// retrace: a program that waits for a horizontal edge has it well within these.
constexpr uint32_t DisplaySpinReads = 256;
// Reads in a row in one vertical state after which a program is taken to be spinning on the port.
constexpr uint32_t SpinningAfter = 2;
// Frames that change nothing while the keyboard is polled before the host may sleep until a key.
constexpr uint32_t StillFramesBeforeSleep = 2;

}  // namespace

int64_t Machine::hostDots() const {
    const int64_t elapsed = clock_.hostTime->now() - clock_.hostOrigin;
    const int64_t dots = elapsed <= 0 ? 0 : static_cast<int64_t>(dotsOfNanoseconds(static_cast<uint64_t>(elapsed)));
    return dots - clock_.behind;
}

void Machine::syncClock() {
    if (!realClock()) return;
    const int64_t present = hostDots();
    if (present > 0) advanceTo(static_cast<uint64_t>(present));
}

void Machine::advanceTo(uint64_t target) {
    using namespace timing;
    if (target <= clock_.dots) return;
    // After a long pause only the last two frames' moments matter.
    if (target - clock_.dots > 2 * DotsPerFrame) clock_.dots = target - 2 * DotsPerFrame;
    for (;;) {
        const uint64_t frameStart = clock_.dots - clock_.dots % DotsPerFrame;
        const uint64_t inFrame = clock_.dots % DotsPerFrame;
        uint64_t next;
        if (inFrame < RetraceStart) next = frameStart + RetraceStart;
        else if (inFrame < RetraceEnd) next = frameStart + RetraceEnd;
        else next = frameStart + DotsPerFrame;
        if (next > target) break;
        clock_.dots = next;
        const uint64_t at = next % DotsPerFrame;
        if (at == 0) {
            vga.latchPresetRowScan();
        } else if (at == RetraceStart) {
            // The frame just scanned is presented with the values it was scanned with; the start
            // address for the next frame is taken after that.
            host_->frameDone(*this);
            vga.latchStartAddress();
            frameEnded();
        } else {
            vga.latchPixelPanning();
        }
    }
    clock_.dots = target;
}

void Machine::frameEnded() {
    // The frames the host slept through, waiting for a key, are frames of a program that waits.
    // A frame in which the program took a key is not one of waiting: what it does about the key
    // may show only in the frames after.
    clock_.still.frameEnded(vga, memory + vga.displayBase(), (clock_.keyPolled || clock_.hostWaitingForKey) && !clock_.keyTaken);
    clock_.keyPolled = false;
    clock_.keyTaken = false;
}

void Machine::delay(uint32_t milliseconds) {
    if (realClock()) {
        clock_.hostTime->sleep(static_cast<int64_t>(milliseconds) * 1'000'000);
        syncClock();
    } else {
        advanceTo(clock_.dots + static_cast<uint64_t>(milliseconds) * timing::DotsPerSecond / 1000);
    }
    actOnStopRequest();
}

// A program spinning on input status 1 sees every vertical edge, as on a PC. When the host wakes
// it late, or takes the processor from it, past the next edge, the clock stops at that edge and
// falls behind the host's by the time lost: the program's writes that follow still come in the
// vertical blank it waited for. Later sleeps give the time back a little at a time.
void Machine::catchUpPolling() {
    const int64_t target = hostDots();
    if (target <= static_cast<int64_t>(clock_.dots)) return;
    const uint64_t edge = nextVerticalEdge(clock_.dots);
    if (static_cast<uint64_t>(target) > edge) {
        clock_.behind += target - static_cast<int64_t>(edge);
        advanceTo(edge);
    } else {
        advanceTo(static_cast<uint64_t>(target));
    }
}

// The display has been running since before the program started, and a program learns where in
// the frame it is only by reading input status 1: one started at an arbitrary moment may find any
// phase. The machine gives it the luckiest: a scan line before a vertical retrace begins, so that
// its first wait for the retrace costs nothing. The same is done when the clock is brought to the
// present after the host slept until a key.
void Machine::choosePhase() {
    using namespace timing;
    clock_.phaseChosen = true;
    const int64_t present = std::max(hostDots(), static_cast<int64_t>(clock_.dots));
    const auto p = static_cast<uint64_t>(present);
    const uint64_t inFrame = p % DotsPerFrame;
    constexpr uint64_t LineBeforeRetrace = RetraceStart - DotsPerLine;
    uint64_t target = p;
    if (inFrame < LineBeforeRetrace) target = p - inFrame + LineBeforeRetrace;
    else if (inFrame >= RetraceStart) target = p - inFrame + DotsPerFrame + LineBeforeRetrace;
    advanceTo(target);
    // The host's present is this moment now, on time; the retraces of the frames skipped are not
    // owed.
    clock_.hostOrigin = clock_.hostTime->now() - nanosecondsOfDots(target);
    clock_.behind = 0;
    clock_.lastReadFrame = frame();
}

// The program waits for a change of input status 1 that is still far off.
void Machine::waitForEdge(uint64_t edge) {
    using namespace timing;
    // It has done nothing else for frames on end but poll the keyboard, and the picture stands
    // still: nothing can change before a key (or a signal) comes. The host sleeps until then; the
    // frames that passed meanwhile, all alike, are skipped.
    if (clock_.still.count() >= StillFramesBeforeSleep && keyboard.empty() && !clock_.keyTaken) {
        const int64_t before = hostDots();
        const bool polled = clock_.keyPolled;
        clock_.hostWaitingForKey = true;
        host_->waitForInput(*this, -1);
        const bool slept = hostDots() - before >= static_cast<int64_t>(DotsPerFrame);
        if (slept) choosePhase();
        clock_.hostWaitingForKey = false;
        // The frame the program goes on in is the one in which it polled before the sleep.
        clock_.keyPolled = polled;
        if (slept) return;
    }
    // Give back some of the time lost to late wake-ups: the clock moves on within the stretch the
    // program waits through anyway.
    if (clock_.behind > 0) clock_.behind -= std::min({clock_.behind, MaxRepay, static_cast<int64_t>(edge - clock_.dots) / 2});
    clock_.hostTime->sleep(nanosecondsOfDots(static_cast<uint64_t>(std::max<int64_t>(0, static_cast<int64_t>(edge) - hostDots()))));
    const int64_t present = hostDots();
    if (present > static_cast<int64_t>(edge)) {
        clock_.behind += present - static_cast<int64_t>(edge);
        advanceTo(edge);
    } else if (present > 0) {
        advanceTo(static_cast<uint64_t>(present));
    }
    clock_.spinReads = 0;
}

uint8_t Machine::readInputStatusRealClock() {
    using namespace timing;
    if (!clock_.phaseChosen) choosePhase();
    uint8_t status = inputStatusAt(clock_.dots);
    const bool verticalBlank = inVerticalBlank(clock_.dots);
    const uint8_t vertical = static_cast<uint8_t>((status & StatusVerticalRetrace) | (verticalBlank ? 1 : 0));
    clock_.spinReads = vertical == clock_.lastVertical ? clock_.spinReads + 1 : 0;
    clock_.lastVertical = vertical;
    if ((status == clock_.lastStatus && clock_.spinReads >= SpinningAfter) || clock_.spinReads > DisplaySpinReads) {
        // The program spins on the port. A near edge is reached at once, the clock running ahead
        // of the host's for a moment; for a far one the host sleeps. Inside the displayed lines
        // the far edge is the retrace: a program that has spun there for long waits for the
        // vertical state, and the blank before the retrace looks to it like one more horizontal
        // blank.
        const uint64_t next = nextStatusEdge(clock_.dots);
        const int64_t lead = static_cast<int64_t>(clock_.dots) - hostDots();
        if (lead + static_cast<int64_t>(next - clock_.dots) <= MaxLead) {
            advanceTo(next);
        } else if (verticalBlank) {
            waitForEdge(next);
        } else if (clock_.spinReads > DisplaySpinReads) {
            waitForEdge(clock_.dots - clock_.dots % DotsPerFrame + RetraceStart);
        }
        status = inputStatusAt(clock_.dots);
    }
    // The host may wake a sleeper late, or take the processor from a spinner, past a whole
    // retrace (it lasts two scan lines). A program polling on real hardware would not have missed
    // it, so a read after a retrace that the previous read did not see still reports it.
    const uint64_t frameNow = frame();
    if (frameNow != clock_.lastReadFrame && !(clock_.lastStatus & StatusVerticalRetrace) && clock_.lastStatus != 0xFF)
        status = StatusVerticalRetrace | StatusDisplayDisabled;
    clock_.lastReadFrame = frameNow;
    clock_.lastStatus = status;
    return status;
}

uint8_t Machine::readInputStatus(bool polling) {
    if (!realClock()) {
        // A virtual clock runs as fast as the program polls. A read straight after another read of
        // the port is a program spinning on it: the clock moves to the next edge and the read
        // reports the state that begins there. Any other read takes the time of one bus read, so
        // a program that has seen the retrace begin is still inside it for its register writes.
        advanceTo(polling ? nextStatusEdge(clock_.dots) : clock_.dots + timing::DotsPerBusRead);
        return inputStatusAt(clock_.dots);
    }
    return readInputStatusRealClock();
}

// How long a wait for a key may last before the frames must go on: on a real clock, until the
// next retrace while the frames still show something new; otherwise without a limit.
int Machine::keyWaitTimeoutMs() const {
    if (!realClock() || clock_.still.count() >= StillFramesBeforeSleep) return -1;
    const uint64_t wake = retraceStartOfFrame(frame() + 1);
    return static_cast<int>(nanosecondsOfDots(wake - clock_.dots) / 1'000'000) + 1;
}

}  // namespace pc
