#include "pc/machine.h"

#include "pc/dos/boot.h"
#include "pc/process/program_end.h"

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

void Machine::powerOn(Host& host) {
    host_ = &host;
    // The memory starts cleared; it is cleared again only on a later power-on, so that the pages
    // of the megabyte that a program never touches are never brought into the process.
    if (poweredOnBefore_)
        for (uint32_t i = 0; i < MemorySize; ++i) memory[i] = 0;
    poweredOnBefore_ = true;
    bus.power();
    vga.power();
    clock_.power();
    keyboard.power();
    requests_.power();
    powerOnBios();
    resetProgramEnd();
    powerOnDos();
}

void Machine::checkBreak() {
    host_->pollInput(*this);
    actOnStopRequest();
}

}  // namespace pc
