// A freshly switched-on virtual PC with the headless display, for tests that run the logic in
// this process. Keys are typed into the BIOS keyboard buffer directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "frontend/headless/headless.h"
#include "pc/board/machine.h"
#include "pc/vga/display.h"
#include "platform/console.h"
#include "platform/memory.h"

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        static frontend::HeadlessHost host;
        pc::machine().powerOn(host);
    }

    static pc::Machine& machine() { return pc::machine(); }

    static void type(std::initializer_list<uint16_t> keystrokes) {
        for (uint16_t k : keystrokes) ASSERT_TRUE(machine().keyboard.push(k));
    }

    // The cell at 1-based screen column x, row y of page 0 in mode 3.
    static uint8_t charAt(int x, int y) { return peekByte(0xB800, static_cast<uint16_t>(((y - 1) * 80 + x - 1) * 2)); }
    static uint8_t attrAt(int x, int y) {
        return peekByte(0xB800, static_cast<uint16_t>(((y - 1) * 80 + x - 1) * 2 + 1));
    }
    static void fillScreen(uint8_t ch, uint8_t attr) {
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x) {
                pokeByte(0xB800, static_cast<uint16_t>(((y - 1) * 80 + x - 1) * 2), ch);
                pokeByte(0xB800, static_cast<uint16_t>(((y - 1) * 80 + x - 1) * 2 + 1), attr);
            }
    }
    // Distinct contents in every cell, so that a restore that misses one is seen.
    static void fillScreenWithPattern() {
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x) {
                pokeByte(0xB800, static_cast<uint16_t>(((y - 1) * 80 + x - 1) * 2), static_cast<uint8_t>(x + y * 3));
                pokeByte(0xB800, static_cast<uint16_t>(((y - 1) * 80 + x - 1) * 2 + 1), static_cast<uint8_t>(x * 7 + y));
            }
    }
    static void copyScreen(uint8_t (&to)[4000]) {
        for (int i = 0; i < 4000; ++i) to[i] = peekByte(0xB800, static_cast<uint16_t>(i));
    }
};
