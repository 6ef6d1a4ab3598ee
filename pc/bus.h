// The bus: what the CPU does on it, for tests that look at what ran with interrupts off.
#pragma once
#include <cstdint>

namespace pc {

// One bus event.
struct BusEvent {
    enum Kind : uint8_t { In, Out, Cli, Sti } kind;
    uint16_t port;
    uint8_t value;
    bool interruptsEnabled;  // the interrupt flag when the event happened
    uint64_t dots;           // the frame clock at the event
};

}  // namespace pc
