// The CPU on the bus: its port reads and writes and its interrupt flag, and a log of what it did
// on the bus, for tests that look at what ran with interrupts off.
#pragma once
#include <cstdint>
#include <vector>

namespace pc {

class FrameClock;
class ProgramEnd;
class Vga;

// One bus event.
struct BusEvent {
    enum Kind : uint8_t { In, Out, Cli, Sti } kind;
    uint16_t port;
    uint8_t value;
    bool interruptsEnabled;  // the interrupt flag when the event happened
    uint64_t dots;           // the frame clock at the event
};

struct Bus {
    bool interruptsEnabled = true;
    std::vector<BusEvent>* log = nullptr;  // set by tests; a log plugged in stays across power-on

    // Power-on: interrupts enabled.
    void power() { interruptsEnabled = true; }
    void record(BusEvent::Kind kind, uint16_t port, uint8_t value, uint64_t dots) {
        if (log) log->push_back({kind, port, value, interruptsEnabled, dots});
    }
};

// The CPU's side of the machine: a port access is a moment at which a stop request is acted on,
// and it takes place at the frame clock's present; the VGA answers its ports.
class Cpu {
public:
    // Its partners on the bus: the VGA that answers the ports, the frame clock the accesses take
    // place at, and the program's end that acts on a stop request.
    Cpu(Vga& vga, FrameClock& clock, ProgramEnd& program) : vga_(vga), clock_(clock), program_(program) {}
    Cpu(const Cpu&) = delete;
    Cpu& operator=(const Cpu&) = delete;

    Bus bus;

    // Power-on: interrupts enabled.
    void power() { bus.power(); }
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);
    void cli();
    void sti();

private:
    Vga& vga_;
    FrameClock& clock_;
    ProgramEnd& program_;
};

}  // namespace pc
