#include "pc/board/machine.h"

#include "platform/console.h"

namespace pc {

namespace {

uint8_t PcMemory[MemoryBytes];

// The run time's own exit hook: the last link of the chain.
void runTimeExitHook() { consoleFlush(); }

}  // namespace

Machine::Machine()
    : memory(PcMemory),
      picture(vga, memory),
      clock(vga, keyboard, picture, *this),
      screen{vga, memory, picture, clock},
      input{keyboard, programEnd, clock},
      programEnd(screen, input, runTimeExitHook),
      signals(programEnd),
      cpu(vga, clock, programEnd),
      biosVideo(memory, vga, clock, adapter, consoleTranscript, screen),
      biosKeyboard(input, screen),
      console(biosVideo, consoleTranscript, screen),
      machineScreen{memory, vga, biosVideo, keyboard, clock, programEnd.requests(), screen, input},
      children(machineScreen, programEnd),
      dos(static_cast<DosBoard&>(*this)) {
    host_.emplace(noHost());
}

Machine& machine() {
    static Machine theMachine;
    return theMachine;
}

void Machine::powerOn(HostParts host) {
    host_.emplace(host);
    // The memory starts cleared; it is cleared again only on a later power-on, so that the pages
    // of the megabyte that a program never touches are never brought into the process.
    if (poweredOnBefore_)
        for (uint32_t i = 0; i < MemoryBytes; ++i) memory[i] = 0;
    poweredOnBefore_ = true;
    cpu.power();
    vga.power();
    picture.power();
    clock.power();
    keyboard.power();
    programEnd.power(host.end, host.display);
    signals.power(host.signals);
    biosVideo.power(host.display);
    biosKeyboard.power(host.input);
    console.power(host.display);
    children.power(host.lending, host.display, host.input);
    dos.power();
    menuNotes.power();
}

void Machine::checkBreak() {
    host_->input.pollInput(input);
    programEnd.actOnStopRequest();
}

}  // namespace pc
