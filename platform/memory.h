// Real-mode memory: the first megabyte of the PC, addressed by segment and offset (where what
// lies: platform/hardware/memory_map.h).
#pragma once
#include <cstdint>

#include "platform/hardware/memory_map.h"

// Pointer to the byte at segment:offset (linear address segment * 16 + offset, within 1 MB).
uint8_t* farPointer(uint16_t segment, uint16_t offset);

uint8_t peekByte(uint16_t segment, uint16_t offset);
void pokeByte(uint16_t segment, uint16_t offset, uint8_t value);
uint16_t peekWord(uint16_t segment, uint16_t offset);
