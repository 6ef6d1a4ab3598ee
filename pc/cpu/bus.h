// The bus: the CPU's interrupt flag, and what the CPU does on the bus, for tests that look at what
// ran with interrupts off.
#pragma once
#include <cstdint>
#include <vector>

namespace pc {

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

}  // namespace pc
