#include "pc/machine.h"

#include "pc/bios/console.h"

namespace pc {

namespace {

uint8_t PcMemory[Machine::MemorySize];

// The board's console, made with the board.
Console& consoleOf(Machine& board) {
    static Console console(board);
    return console;
}

}  // namespace

Machine::Machine()
    : memory(PcMemory),
      picture(vga, memory),
      clock(vga, keyboard, picture, *this),
      cpu(*this),
      biosVideo(*this),
      biosKeyboard(*this),
      console(consoleOf(*this)),
      programEnd(*this),
      signals(programEnd) {}

Host& Machine::noHost() {
    // No display and no keys: a wait for a key returns at once, as nothing can ever come.
    static Host none;
    return none;
}

Machine& machine() {
    static Machine theMachine;
    return theMachine;
}

Dos& dosState() { return machine().dos; }

void Machine::powerOn(Host& host) {
    host_ = &host;
    // The memory starts cleared; it is cleared again only on a later power-on, so that the pages
    // of the megabyte that a program never touches are never brought into the process.
    if (poweredOnBefore_)
        for (uint32_t i = 0; i < MemorySize; ++i) memory[i] = 0;
    poweredOnBefore_ = true;
    cpu.power();
    vga.power();
    picture.power();
    clock.power();
    keyboard.power();
    programEnd.power();
    signals.power(host);
    biosVideo.power();
    console.power();
    dos.power();
    menuNotes.power();
}

void Machine::checkBreak() {
    input().pollInput(*this);
    actOnStopRequest();
}

}  // namespace pc
