// Keys as the BIOS gives them: a keystroke is the scan code in the high byte and the character in
// the low byte (0 for an extended key).
#pragma once
#include <cstdint>
#include <string_view>

namespace frontend {

namespace key {
constexpr uint16_t Up = 0x4800, Down = 0x5000, Left = 0x4B00, Right = 0x4D00;
constexpr uint16_t Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100;
constexpr uint16_t Ins = 0x5200, Del = 0x5300;
constexpr uint16_t Enter = 0x1C0D, Esc = 0x011B, Space = 0x3920, Tab = 0x0F09, ShiftTab = 0x0F00;
constexpr uint16_t Backspace = 0x0E08, CtrlC = 0x2E03;
constexpr uint16_t F1 = 0x3B00;  // F1 to F10 are 0x3B00 to 0x4400
}  // namespace key

// The keystroke of a key named as in VPC_KEYS ("Up", "F3", "ShiftTab", "j", ...), or 0 when the
// name means no key.
uint16_t keystrokeOfName(std::string_view name);
// The keystroke of a typed code page 437 byte: its character with the scan code of the key that
// gives it on a US keyboard (0 for bytes that no key gives directly).
uint16_t keystrokeOfCharacter(uint8_t character);

}  // namespace frontend
