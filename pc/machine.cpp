#include "pc/machine.h"

#include <algorithm>

namespace pc {

namespace {

uint8_t PcMemory[Machine::MemorySize];

}  // namespace

Machine::Machine() : memory(PcMemory) {}

namespace {

// No display and no keys: a wait for a key can never end.
class NoHost : public Host {
public:
    bool realTime() const override { return false; }
    void waitForInput(Machine&, int) override {}
};

}  // namespace

Host& Machine::noHost() {
    static NoHost none;
    return none;
}

Machine& machine() {
    static Machine theMachine;
    return theMachine;
}

bool KeyboardBuffer::push(uint16_t keystroke) {
    if (full()) return false;
    slots_[(head_ + count_) % Capacity] = keystroke;
    ++count_;
    return true;
}

bool KeyboardBuffer::pop(uint16_t& keystroke) {
    if (empty()) return false;
    keystroke = slots_[head_];
    head_ = (head_ + 1) % Capacity;
    --count_;
    return true;
}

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

void Machine::powerOn(Host& host) {
    host_ = &host;
    // The memory starts cleared; it is cleared again only on a later power-on, so that the pages
    // of the megabyte that a program never touches are never brought into the process.
    if (poweredOnBefore_)
        for (uint32_t i = 0; i < MemorySize; ++i) memory[i] = 0;
    poweredOnBefore_ = true;
    dots_ = 0;
    hostOrigin_ = hostTime_->now();
    keyboard.clear();
    pendingScanCode = -1;
    interruptsEnabled = true;
    stopCode_ = -1;
    lastWasStatusRead_ = false;
    lastStatus_ = 0xFF;
    lastVertical_ = 0xFF;
    lastReadFrame_ = 0;
    behind_ = 0;
    phaseChosen_ = false;
    keyPolled_ = false;
    keyTaken_ = false;
    still_.reset();
    spinReads_ = 0;
    breakCode_ = -1;
    loadBiosVideoState(3);
}

int64_t Machine::hostDots() const {
    const int64_t elapsed = hostTime_->now() - hostOrigin_;
    const int64_t dots = elapsed <= 0 ? 0 : static_cast<int64_t>(dotsOfNanoseconds(static_cast<uint64_t>(elapsed)));
    return dots - behind_;
}

void Machine::syncClock() {
    if (!host_ || !host_->realTime()) return;
    const int64_t present = hostDots();
    if (present > 0) advanceTo(static_cast<uint64_t>(present));
}

void Machine::advanceTo(uint64_t target) {
    using namespace timing;
    if (target <= dots_) return;
    // After a long pause only the last two frames' moments matter.
    if (target - dots_ > 2 * DotsPerFrame) dots_ = target - 2 * DotsPerFrame;
    for (;;) {
        const uint64_t frameStart = dots_ - dots_ % DotsPerFrame;
        const uint64_t inFrame = dots_ % DotsPerFrame;
        uint64_t next;
        if (inFrame < RetraceStart) next = frameStart + RetraceStart;
        else if (inFrame < RetraceEnd) next = frameStart + RetraceEnd;
        else next = frameStart + DotsPerFrame;
        if (next > target) break;
        dots_ = next;
        const uint64_t at = next % DotsPerFrame;
        if (at == 0) {
            vga.latchPresetRowScan();
        } else if (at == RetraceStart) {
            // The frame just scanned is presented with the values it was scanned with; the start
            // address for the next frame is taken after that.
            if (host_) host_->frameDone(*this);
            vga.latchStartAddress();
            frameEnded();
        } else {
            vga.latchPixelPanning();
        }
    }
    dots_ = target;
}

void Machine::frameEnded() {
    // The frames the host slept through, waiting for a key, are frames of a program that waits.
    // A frame in which the program took a key is not one of waiting: what it does about the key
    // may show only in the frames after.
    still_.frameEnded(vga, memory + vga.displayBase(), (keyPolled_ || hostWaitingForKey_) && !keyTaken_);
    keyPolled_ = false;
    keyTaken_ = false;
}

void Machine::delay(uint32_t milliseconds) {
    if (host_ && host_->realTime()) {
        hostTime_->sleep(static_cast<int64_t>(milliseconds) * 1'000'000);
        syncClock();
    } else {
        advanceTo(dots_ + static_cast<uint64_t>(milliseconds) * timing::DotsPerSecond / 1000);
    }
    actOnStopRequest();
}

void Machine::log(BusEvent::Kind kind, uint16_t port, uint8_t value) {
    if (busLog) busLog->push_back({kind, port, value, interruptsEnabled, dots_});
}

// A program spinning on input status 1 sees every vertical edge, as on a PC. When the host wakes
// it late, or takes the processor from it, past the next edge, the clock stops at that edge and
// falls behind the host's by the time lost: the program's writes that follow still come in the
// vertical blank it waited for. Later sleeps give the time back a little at a time.
void Machine::catchUpPolling() {
    const int64_t target = hostDots();
    if (target <= static_cast<int64_t>(dots_)) return;
    const uint64_t edge = nextVerticalEdge(dots_);
    if (static_cast<uint64_t>(target) > edge) {
        behind_ += target - static_cast<int64_t>(edge);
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
    phaseChosen_ = true;
    const int64_t present = std::max(hostDots(), static_cast<int64_t>(dots_));
    const auto p = static_cast<uint64_t>(present);
    const uint64_t inFrame = p % DotsPerFrame;
    constexpr uint64_t LineBeforeRetrace = RetraceStart - DotsPerLine;
    uint64_t target = p;
    if (inFrame < LineBeforeRetrace) target = p - inFrame + LineBeforeRetrace;
    else if (inFrame >= RetraceStart) target = p - inFrame + DotsPerFrame + LineBeforeRetrace;
    advanceTo(target);
    // The host's present is this moment now, on time; the retraces of the frames skipped are not
    // owed.
    hostOrigin_ = hostTime_->now() - nanosecondsOfDots(target);
    behind_ = 0;
    lastReadFrame_ = frame();
}

// The program waits for a change of input status 1 that is still far off.
void Machine::waitForEdge(uint64_t edge) {
    using namespace timing;
    // It has done nothing else for frames on end but poll the keyboard, and the picture stands
    // still: nothing can change before a key (or a signal) comes. The host sleeps until then; the
    // frames that passed meanwhile, all alike, are skipped.
    if (still_.count() >= StillFramesBeforeSleep && keyboard.empty() && !keyTaken_) {
        const int64_t before = hostDots();
        const bool polled = keyPolled_;
        hostWaitingForKey_ = true;
        host_->waitForInput(*this, -1);
        const bool slept = hostDots() - before >= static_cast<int64_t>(DotsPerFrame);
        if (slept) choosePhase();
        hostWaitingForKey_ = false;
        // The frame the program goes on in is the one in which it polled before the sleep.
        keyPolled_ = polled;
        if (slept) return;
    }
    // Give back some of the time lost to late wake-ups: the clock moves on within the stretch the
    // program waits through anyway.
    if (behind_ > 0) behind_ -= std::min({behind_, MaxRepay, static_cast<int64_t>(edge - dots_) / 2});
    hostTime_->sleep(nanosecondsOfDots(static_cast<uint64_t>(std::max<int64_t>(0, static_cast<int64_t>(edge) - hostDots()))));
    const int64_t present = hostDots();
    if (present > static_cast<int64_t>(edge)) {
        behind_ += present - static_cast<int64_t>(edge);
        advanceTo(edge);
    } else if (present > 0) {
        advanceTo(static_cast<uint64_t>(present));
    }
    spinReads_ = 0;
}

uint8_t Machine::readInputStatusRealClock() {
    using namespace timing;
    if (!phaseChosen_) choosePhase();
    uint8_t status = inputStatusAt(dots_);
    const bool verticalBlank = inVerticalBlank(dots_);
    const uint8_t vertical = static_cast<uint8_t>((status & StatusVerticalRetrace) | (verticalBlank ? 1 : 0));
    spinReads_ = vertical == lastVertical_ ? spinReads_ + 1 : 0;
    lastVertical_ = vertical;
    if ((status == lastStatus_ && spinReads_ >= SpinningAfter) || spinReads_ > DisplaySpinReads) {
        // The program spins on the port. A near edge is reached at once, the clock running ahead
        // of the host's for a moment; for a far one the host sleeps. Inside the displayed lines
        // the far edge is the retrace: a program that has spun there for long waits for the
        // vertical state, and the blank before the retrace looks to it like one more horizontal
        // blank.
        const uint64_t next = nextStatusEdge(dots_);
        const int64_t lead = static_cast<int64_t>(dots_) - hostDots();
        if (lead + static_cast<int64_t>(next - dots_) <= MaxLead) {
            advanceTo(next);
        } else if (verticalBlank) {
            waitForEdge(next);
        } else if (spinReads_ > DisplaySpinReads) {
            waitForEdge(dots_ - dots_ % DotsPerFrame + RetraceStart);
        }
        status = inputStatusAt(dots_);
    }
    // The host may wake a sleeper late, or take the processor from a spinner, past a whole
    // retrace (it lasts two scan lines). A program polling on real hardware would not have missed
    // it, so a read after a retrace that the previous read did not see still reports it.
    const uint64_t frameNow = frame();
    if (frameNow != lastReadFrame_ && !(lastStatus_ & StatusVerticalRetrace) && lastStatus_ != 0xFF)
        status = StatusVerticalRetrace | StatusDisplayDisabled;
    lastReadFrame_ = frameNow;
    lastStatus_ = status;
    return status;
}

uint8_t Machine::readInputStatus(bool polling) {
    if (!host_ || !host_->realTime()) {
        // A virtual clock runs as fast as the program polls. A read straight after another read of
        // the port is a program spinning on it: the clock moves to the next edge and the read
        // reports the state that begins there. Any other read takes the time of one bus read, so
        // a program that has seen the retrace begin is still inside it for its register writes.
        advanceTo(polling ? nextStatusEdge(dots_) : dots_ + timing::DotsPerBusRead);
        return inputStatusAt(dots_);
    }
    return readInputStatusRealClock();
}

uint8_t Machine::in(uint16_t port) {
    actOnStopRequest();
    if (port == reg::InputStatus1 && lastWasStatusRead_ && host_ && host_->realTime()) catchUpPolling();
    else syncClock();
    uint8_t value = 0xFF;
    if (port == reg::InputStatus1) {
        value = readInputStatus(lastWasStatusRead_);
        vga.read(port, value);  // resets the attribute flip-flop
    } else if (vga.handlesPort(port)) {
        value = vga.read(port, 0);
    }
    lastWasStatusRead_ = port == reg::InputStatus1;
    log(BusEvent::In, port, value);
    return value;
}

void Machine::out(uint16_t port, uint8_t value) {
    actOnStopRequest();
    syncClock();
    if (vga.handlesPort(port)) vga.write(port, value);
    lastWasStatusRead_ = false;
    log(BusEvent::Out, port, value);
}

void Machine::cli() {
    interruptsEnabled = false;
    log(BusEvent::Cli, 0, 0);
}

void Machine::sti() {
    interruptsEnabled = true;
    log(BusEvent::Sti, 0, 0);
}

void Machine::loadBiosVideoState(uint8_t mode) {
    const bool mono = mode == 7;
    auto setWord = [this](uint32_t at, uint16_t value) {
        memory[at] = static_cast<uint8_t>(value & 0xFF);
        memory[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    memory[bda::VideoMode] = mode;
    setWord(bda::Columns, 80);
    setWord(bda::PageSize, 0x1000);
    setWord(bda::PageOffset, 0);
    for (uint32_t i = 0; i < 16; ++i) memory[bda::CursorPositions + i] = 0;
    memory[bda::CursorEndLine] = 0x07;
    memory[bda::CursorStartLine] = 0x06;
    memory[bda::ActivePage] = 0;
    setWord(bda::CrtcPort, mono ? 0x3B4 : reg::CrtcIndex);
    memory[bda::CgaModeControl] = 0x29;  // 80 columns, text, video on, blink
    memory[bda::CgaPalette] = 0x30;
    memory[bda::RowsMinusOne] = 24;
    setWord(bda::CharacterHeight, 16);
    memory[bda::EgaMiscellaneous] = 0x60;
    memory[bda::EgaSwitches] = 0x09;
    memory[bda::VgaFlags] = 0x11;
    uint8_t* text = memory + (mono ? 0xB0000 : 0xB8000);
    for (int i = 0; i < 0x8000; i += 2) {
        text[i] = 0x20;
        text[i + 1] = 0x07;
    }
    vga.loadTextMode(mode);
    vga.crtc.regs[reg::CrtcCursorLocationHigh] = 0;
    vga.crtc.regs[reg::CrtcCursorLocationLow] = 0;
}

void Machine::setVideoMode(uint8_t mode) {
    const uint8_t number = mode & 0x7F;
    if (number != 2 && number != 3 && number != 7) return;  // only the text modes exist here
    syncClock();
    loadBiosVideoState(number);
    if (host_) host_->videoModeSet(*this);
}

void Machine::setCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    page &= 7;
    memory[bda::CursorPositions + page * 2u] = column;
    memory[bda::CursorPositions + page * 2u + 1] = row;
    if (page != memory[bda::ActivePage]) return;
    const uint16_t location = static_cast<uint16_t>(row * columns() + column);
    vga.crtc.regs[reg::CrtcCursorLocationHigh] = static_cast<uint8_t>(location >> 8);
    vga.crtc.regs[reg::CrtcCursorLocationLow] = static_cast<uint8_t>(location & 0xFF);
}

void Machine::checkBreak() {
    host_->pollInput(*this);
    actOnStopRequest();
}

bool Machine::keystrokeWaiting() {
    actOnStopRequest();
    syncClock();
    if (host_) host_->pollInput(*this);
    keyPolled_ = true;
    return !keyboard.empty();
}

uint16_t Machine::waitKeystroke() {
    for (;;) {
        actOnStopRequest();
        syncClock();
        host_->pollInput(*this);
        uint16_t keystroke = 0;
        if (keyboard.pop(keystroke)) {
            keyTaken_ = true;
            return keystroke;
        }
        // On a real clock the frames go on while the program waits, until they show nothing new
        // (the latches of registers written just before the wait, a blinking cursor): then the
        // wait needs no time limit.
        keyPolled_ = true;
        int timeoutMs = -1;
        if (host_->realTime() && still_.count() < StillFramesBeforeSleep) {
            const uint64_t wake = retraceStartOfFrame(frame() + 1);
            timeoutMs = static_cast<int>(nanosecondsOfDots(wake - dots_) / 1'000'000) + 1;
        }
        host_->waitForInput(*this, timeoutMs);
    }
}

}  // namespace pc
