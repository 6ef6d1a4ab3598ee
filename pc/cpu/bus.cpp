// The CPU on the bus: port reads and writes, and the interrupt flag.
#include "pc/cpu/bus.h"

#include "pc/machine.h"

namespace pc {

uint8_t Cpu::in(uint16_t port) {
    m_.actOnStopRequest();
    const bool statusRead = port == VgaInputStatus1Port;
    m_.clock.beforeAccess(statusRead);
    uint8_t value = 0xFF;
    if (statusRead) {
        value = m_.clock.readInputStatus();
        m_.vga.read(port, value);  // resets the attribute flip-flop
    } else if (m_.vga.handlesPort(port)) {
        value = m_.vga.read(port, 0);
    }
    m_.clock.accessDone(statusRead);
    bus.record(BusEvent::In, port, value, m_.clock.now());
    return value;
}

void Cpu::out(uint16_t port, uint8_t value) {
    m_.actOnStopRequest();
    m_.clock.sync();
    if (m_.vga.handlesPort(port)) m_.vga.write(port, value);
    m_.clock.accessDone(false);
    bus.record(BusEvent::Out, port, value, m_.clock.now());
}

void Cpu::cli() {
    bus.interruptsEnabled = false;
    bus.record(BusEvent::Cli, 0, 0, m_.clock.now());
}

void Cpu::sti() {
    bus.interruptsEnabled = true;
    bus.record(BusEvent::Sti, 0, 0, m_.clock.now());
}

}  // namespace pc
