// Keys as the BIOS gives them: a keystroke is the scan code in the high byte and the character in
// the low byte (0 for an extended key), of the scan codes and characters of
// platform/hardware/key_codes.h.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/hardware/key_codes.h"

namespace frontend {

namespace key {
constexpr uint16_t Up = keystrokeOf(ScanUp, KeyExtended), Down = keystrokeOf(ScanDown, KeyExtended);
constexpr uint16_t Left = keystrokeOf(ScanLeft, KeyExtended), Right = keystrokeOf(ScanRight, KeyExtended);
constexpr uint16_t Home = keystrokeOf(ScanHome, KeyExtended), End = keystrokeOf(ScanEnd, KeyExtended);
constexpr uint16_t PgUp = keystrokeOf(ScanPgUp, KeyExtended), PgDn = keystrokeOf(ScanPgDn, KeyExtended);
constexpr uint16_t Ins = keystrokeOf(ScanIns, KeyExtended), Del = keystrokeOf(ScanDel, KeyExtended);
constexpr uint16_t Enter = keystrokeOf(ScanEnter, KeyEnter), Esc = keystrokeOf(ScanEsc, KeyEsc);
constexpr uint16_t Space = keystrokeOf(ScanSpace, KeySpace), Tab = keystrokeOf(ScanTab, KeyTab);
constexpr uint16_t ShiftTab = keystrokeOf(ScanShiftTab, KeyExtended);
constexpr uint16_t Backspace = keystrokeOf(ScanBackspace, KeyBackspace), CtrlC = keystrokeOf(ScanC, KeyCtrlC);
constexpr uint16_t F1 = keystrokeOf(ScanF1, KeyExtended);  // F1 to F10 follow in order
}  // namespace key

// The keystroke of a key named as in VPC_KEYS ("Up", "F3", "ShiftTab", "j", ...), or 0 when the
// name means no key.
uint16_t keystrokeOfName(std::string_view name);
// The keystroke of a typed code page 437 byte: its character with the scan code of the key that
// gives it on a US keyboard (0 for bytes that no key gives directly).
uint16_t keystrokeOfCharacter(uint8_t character);

}  // namespace frontend
