// I/O ports and the CPU's interrupt flag, as the programs use them on a PC.
#pragma once
#include <cstdint>

uint8_t portIn(uint16_t port);
void portOut(uint16_t port, uint8_t value);
// A 16-bit OUT: the low byte goes to port, the high byte to port + 1, in that order.
void portOutWord(uint16_t port, uint16_t value);

void disableInterrupts();  // CLI
void enableInterrupts();   // STI
