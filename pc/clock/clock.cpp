// The frame clock: virtual, running as fast as the program polls, or real, following the host's
// time without burning a host core.
#include <algorithm>

#include "pc/clock/clock.h"

#include "pc/clock/frame_clock.h"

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

void FrameClock::power() {
    s_ = FrameClockState{};
    s_.hostOrigin = hostTime_->now();
}

void FrameClock::beforeAccess(bool statusRead) {
    if (statusRead && s_.lastWasStatusRead && real()) catchUpPolling();
    else sync();
}

int64_t FrameClock::hostDots() const {
    const int64_t elapsed = hostTime_->now() - s_.hostOrigin;
    const int64_t dots = elapsed <= 0 ? 0 : static_cast<int64_t>(dotsOfNanoseconds(static_cast<uint64_t>(elapsed)));
    return dots - s_.behind;
}

void FrameClock::sync() {
    if (!real()) return;
    const int64_t present = hostDots();
    if (present > 0) advanceTo(static_cast<uint64_t>(present));
}

void FrameClock::advanceTo(uint64_t target) {
    using namespace timing;
    if (target <= s_.dots) return;
    // After a long pause only the last two frames' moments matter.
    if (target - s_.dots > 2 * DotsPerFrame) s_.dots = target - 2 * DotsPerFrame;
    for (;;) {
        const uint64_t frameStart = s_.dots - s_.dots % DotsPerFrame;
        const uint64_t inFrame = s_.dots % DotsPerFrame;
        uint64_t next;
        if (inFrame < RetraceStart) next = frameStart + RetraceStart;
        else if (inFrame < RetraceEnd) next = frameStart + RetraceEnd;
        else next = frameStart + DotsPerFrame;
        if (next > target) break;
        s_.dots = next;
        const uint64_t at = next % DotsPerFrame;
        if (at == 0) {
            vga_.latchPresetRowScan();
        } else if (at == RetraceStart) {
            // The frame just scanned is presented with the values it was scanned with; the start
            // address for the next frame is taken after that.
            board_.retraceBegun();
            vga_.latchStartAddress();
            frameEnded();
        } else {
            vga_.latchPixelPanning();
        }
    }
    s_.dots = target;
}

void FrameClock::frameEnded() {
    // The frames the host slept through, waiting for a key, are frames of a program that waits.
    // A frame in which the program took a key is not one of waiting: what it does about the key
    // may show only in the frames after.
    s_.still.frameEnded(picture_, (s_.keyPolled || s_.hostWaitingForKey) && !s_.keyTaken);
    s_.keyPolled = false;
    s_.keyTaken = false;
}

void FrameClock::delay(uint32_t milliseconds) {
    if (real()) {
        const int64_t length = static_cast<int64_t>(milliseconds) * 1'000'000;
        const int64_t end = hostTime_->now() + length;
        board_.idle(length);
        hostTime_->sleep(std::max<int64_t>(0, end - hostTime_->now()));
        sync();
    } else {
        advanceTo(s_.dots + static_cast<uint64_t>(milliseconds) * timing::DotsPerSecond / 1000);
    }
    board_.actOnStopRequest();
}

// A program spinning on input status 1 sees every vertical edge, as on a PC. When the host wakes
// it late, or takes the processor from it, past the next edge, the clock stops at that edge and
// falls behind the host's by the time lost: the program's writes that follow still come in the
// vertical blank it waited for. Later sleeps give the time back a little at a time.
void FrameClock::catchUpPolling() {
    const int64_t target = hostDots();
    if (target <= static_cast<int64_t>(s_.dots)) return;
    const uint64_t edge = nextVerticalEdge(s_.dots);
    if (static_cast<uint64_t>(target) > edge) {
        s_.behind += target - static_cast<int64_t>(edge);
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
void FrameClock::choosePhase() {
    using namespace timing;
    s_.phaseChosen = true;
    const int64_t present = std::max(hostDots(), static_cast<int64_t>(s_.dots));
    const auto p = static_cast<uint64_t>(present);
    const uint64_t inFrame = p % DotsPerFrame;
    constexpr uint64_t LineBeforeRetrace = RetraceStart - DotsPerLine;
    uint64_t target = p;
    if (inFrame < LineBeforeRetrace) target = p - inFrame + LineBeforeRetrace;
    else if (inFrame >= RetraceStart) target = p - inFrame + DotsPerFrame + LineBeforeRetrace;
    advanceTo(target);
    // The host's present is this moment now, on time; the retraces of the frames skipped are not
    // owed.
    s_.hostOrigin = hostTime_->now() - nanosecondsOfDots(target);
    s_.behind = 0;
    s_.lastReadFrame = frame();
}

// The program waits for a change of input status 1 that is still far off.
void FrameClock::waitForEdge(uint64_t edge) {
    using namespace timing;
    // It has done nothing else for frames on end but poll the keyboard, and the picture stands
    // still: nothing can change before a key (or a signal) comes. The host sleeps until then; the
    // frames that passed meanwhile, all alike, are skipped.
    if (s_.still.count() >= StillFramesBeforeSleep && keyboard_.empty() && !s_.keyTaken) {
        const int64_t before = hostDots();
        const bool polled = s_.keyPolled;
        s_.hostWaitingForKey = true;
        board_.sleepUntilInput();
        const bool slept = hostDots() - before >= static_cast<int64_t>(DotsPerFrame);
        if (slept) choosePhase();
        s_.hostWaitingForKey = false;
        // The frame the program goes on in is the one in which it polled before the sleep.
        s_.keyPolled = polled;
        if (slept) return;
    }
    // Give back some of the time lost to late wake-ups: the clock moves on within the stretch the
    // program waits through anyway.
    if (s_.behind > 0) s_.behind -= std::min({s_.behind, MaxRepay, static_cast<int64_t>(edge - s_.dots) / 2});
    // The host may use the wait; the sleep is then what is left of it.
    auto untilEdge = [&] { return nanosecondsOfDots(static_cast<uint64_t>(std::max<int64_t>(0, static_cast<int64_t>(edge) - hostDots()))); };
    board_.idle(untilEdge());
    hostTime_->sleep(untilEdge());
    const int64_t present = hostDots();
    if (present > static_cast<int64_t>(edge)) {
        s_.behind += present - static_cast<int64_t>(edge);
        advanceTo(edge);
    } else if (present > 0) {
        advanceTo(static_cast<uint64_t>(present));
    }
    s_.spinReads = 0;
}

uint8_t FrameClock::readInputStatusRealClock() {
    using namespace timing;
    if (!s_.phaseChosen) choosePhase();
    uint8_t status = inputStatusAt(s_.dots);
    const bool verticalBlank = inVerticalBlank(s_.dots);
    const uint8_t vertical = static_cast<uint8_t>((status & VgaStatusVerticalRetrace) | (verticalBlank ? 1 : 0));
    s_.spinReads = vertical == s_.lastVertical ? s_.spinReads + 1 : 0;
    s_.lastVertical = vertical;
    if ((status == s_.lastStatus && s_.spinReads >= SpinningAfter) || s_.spinReads > DisplaySpinReads) {
        // The program spins on the port. A near edge is reached at once, the clock running ahead
        // of the host's for a moment; for a far one the host sleeps. Inside the displayed lines
        // the far edge is the retrace: a program that has spun there for long waits for the
        // vertical state, and the blank before the retrace looks to it like one more horizontal
        // blank.
        const uint64_t next = nextStatusEdge(s_.dots);
        const int64_t lead = static_cast<int64_t>(s_.dots) - hostDots();
        if (lead + static_cast<int64_t>(next - s_.dots) <= MaxLead) {
            advanceTo(next);
        } else if (verticalBlank) {
            waitForEdge(next);
        } else if (s_.spinReads > DisplaySpinReads) {
            waitForEdge(s_.dots - s_.dots % DotsPerFrame + RetraceStart);
        }
        status = inputStatusAt(s_.dots);
    }
    // The host may wake a sleeper late, or take the processor from a spinner, past a whole
    // retrace (it lasts two scan lines). A program polling on real hardware would not have missed
    // it, so a read after a retrace that the previous read did not see still reports it.
    const uint64_t frameNow = frame();
    if (frameNow != s_.lastReadFrame && !(s_.lastStatus & VgaStatusVerticalRetrace) && s_.lastStatus != 0xFF)
        status = VgaStatusVerticalRetrace | VgaStatusDisplayDisabled;
    s_.lastReadFrame = frameNow;
    s_.lastStatus = status;
    return status;
}

uint8_t FrameClock::readInputStatus() {
    const bool polling = s_.lastWasStatusRead;
    if (!real()) {
        // A virtual clock runs as fast as the program polls. A read straight after another read of
        // the port is a program spinning on it: the clock moves to the next edge and the read
        // reports the state that begins there. Any other read takes the time of one bus read, so
        // a program that has seen the retrace begin is still inside it for its register writes.
        advanceTo(polling ? nextStatusEdge(s_.dots) : s_.dots + timing::DotsPerBusRead);
        return inputStatusAt(s_.dots);
    }
    return readInputStatusRealClock();
}

// How long a wait for a key may last before the frames must go on: on a real clock, until the
// next retrace while the frames still show something new; otherwise without a limit.
int FrameClock::keyWaitTimeoutMs() const {
    if (!real() || s_.still.count() >= StillFramesBeforeSleep) return -1;
    const uint64_t wake = retraceStartOfFrame(frame() + 1);
    return static_cast<int>(nanosecondsOfDots(wake - s_.dots) / 1'000'000) + 1;
}

}  // namespace pc
