// The CPU on the bus: port reads and writes, and the interrupt flag.
#include "pc/cpu/bus.h"

#include "pc/clock/clock.h"
#include "pc/process/program_end.h"
#include "pc/vga/vga.h"

namespace pc {

uint8_t Cpu::in(uint16_t port) {
    program_.actOnStopRequest();
    const bool statusRead = port == VgaInputStatus1Port;
    // The clock is brought to the moment of this access first, so the status read next reflects
    // that dot.
    clock_.beforeAccess(statusRead);
    // A port the VGA does not handle reads as 0xFF.
    uint8_t value = 0xFF;
    if (statusRead) {
        value = clock_.readInputStatus();
        // The CPU gets the clock's status; whatever the VGA returns here is discarded.
        vga_.read(port, value);  // resets the attribute flip-flop
    } else if (vga_.handlesPort(port)) {
        value = vga_.read(port, 0);
    }
    clock_.accessDone(statusRead);
    // Logged after the access, at the clock's time then and with the interrupt flag as it stands.
    bus.record(BusEvent::In, port, value, clock_.now());
    return value;
}

void Cpu::out(uint16_t port, uint8_t value) {
    program_.actOnStopRequest();
    // A write only needs the clock at the present; unlike a read, it does not go through
    // beforeAccess.
    clock_.sync();
    if (vga_.handlesPort(port)) vga_.write(port, value);
    clock_.accessDone(false);
    bus.record(BusEvent::Out, port, value, clock_.now());
}

void Cpu::cli() {
    bus.interruptsEnabled = false;
    bus.record(BusEvent::Cli, 0, 0, clock_.now());
}

void Cpu::sti() {
    bus.interruptsEnabled = true;
    bus.record(BusEvent::Sti, 0, 0, clock_.now());
}

}  // namespace pc
