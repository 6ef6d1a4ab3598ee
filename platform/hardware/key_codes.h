// The keys as the BIOS keyboard service gives them: the character byte, and for an extended key
// (character 0, or 0xE0 from the grey keys of an enhanced keyboard) the scan code that follows.
// A keystroke in the BIOS keyboard buffer holds both: the scan code in the high byte, the
// character in the low byte.
#pragma once
#include <cstdint>

// Character bytes of the keys that have one.
constexpr uint8_t KeyBackspace = 0x08, KeyTab = 0x09, KeyEnter = 0x0D, KeyEsc = 0x1B, KeySpace = 0x20;
constexpr uint8_t KeyDelete = 0x7F;
constexpr uint8_t KeyCtrlC = 0x03;
// The character byte that announces an extended key, and the one the grey keys also give.
constexpr uint8_t KeyExtended = 0x00, KeyExtendedGrey = 0xE0;

// Scan codes of the keys that have a character byte.
constexpr uint8_t ScanEsc = 0x01, ScanBackspace = 0x0E, ScanTab = 0x0F, ScanEnter = 0x1C, ScanC = 0x2E;
constexpr uint8_t ScanSpace = 0x39;
// Scan codes of the extended keys.
constexpr uint8_t ScanShiftTab = 0x0F;
constexpr uint8_t ScanF1 = 0x3B, ScanF10 = 0x44;  // F1 to F10 in order
constexpr uint8_t ScanHome = 0x47, ScanUp = 0x48, ScanPgUp = 0x49, ScanLeft = 0x4B, ScanRight = 0x4D;
constexpr uint8_t ScanEnd = 0x4F, ScanDown = 0x50, ScanPgDn = 0x51, ScanIns = 0x52, ScanDel = 0x53;
constexpr uint8_t ScanF11 = 0x85, ScanF12 = 0x86;

// The keystroke of a scan code and a character byte.
constexpr uint16_t keystrokeOf(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }
