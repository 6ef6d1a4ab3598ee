// Keys typed into the window as the BIOS gives them: special keys by their symbol, characters by
// the text they type, through code page 437.
#ifdef HAVE_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>

#include "frontend/common/keys.h"
#include "frontend/window/window_keys.h"

namespace {

using namespace frontend;

TEST(WindowKeys, KeyPressesBecomeBiosKeystrokes) {
    struct Case {
        SDL_Keycode symbol;
        uint16_t modifiers;
        uint16_t keystroke;
    } cases[] = {
        {SDLK_UP, 0, key::Up},           {SDLK_DOWN, 0, key::Down},         {SDLK_LEFT, 0, key::Left},
        {SDLK_RIGHT, 0, key::Right},     {SDLK_HOME, 0, key::Home},         {SDLK_END, 0, key::End},
        {SDLK_PAGEUP, 0, key::PgUp},     {SDLK_PAGEDOWN, 0, key::PgDn},     {SDLK_INSERT, 0, key::Ins},
        {SDLK_DELETE, 0, key::Del},      {SDLK_RETURN, 0, 0x1C0D},          {SDLK_KP_ENTER, 0, 0x1C0D},
        {SDLK_ESCAPE, 0, 0x011B},        {SDLK_TAB, 0, 0x0F09},             {SDLK_TAB, KMOD_LSHIFT, 0x0F00},
        {SDLK_BACKSPACE, 0, 0x0E08},     {SDLK_F1, 0, 0x3B00},              {SDLK_F10, 0, 0x4400},
        {SDLK_q, KMOD_LCTRL, 0x1011},    {SDLK_a, KMOD_RCTRL, 0x1E01},
        {SDLK_KP_8, 0, key::Up},         {SDLK_KP_8, KMOD_NUM, 0},          // with Num Lock it types "8"
        {SDLK_a, 0, 0},                  {SDLK_SPACE, 0, 0},                // letters and blanks come as text
    };
    for (const Case& c : cases)
        EXPECT_EQ(keystrokeOfSdlKey(c.symbol, c.modifiers), c.keystroke) << SDL_GetKeyName(c.symbol) << " " << c.modifiers;
}

TEST(WindowKeys, CtrlCAndCtrlBreakBreakOffTheProgram) {
    EXPECT_TRUE(isBreakKey(SDLK_c, KMOD_LCTRL));
    EXPECT_TRUE(isBreakKey(SDLK_PAUSE, KMOD_RCTRL));
    EXPECT_FALSE(isBreakKey(SDLK_c, 0));
    EXPECT_FALSE(isBreakKey(SDLK_d, KMOD_LCTRL));
}

TEST(WindowKeys, TypedCharactersComeThroughCodePage437) {
    struct Case {
        char32_t c;
        uint16_t keystroke;
    } cases[] = {
        {U'j', 0x246A}, {U'N', 0x314E}, {U'5', 0x0635}, {U' ', 0x3920},
        {U'é', 0x0082}, {U'ß', 0x00E1},  // no key of a US keyboard: scan code 0
        {U'€', 0},                       // not in code page 437
    };
    for (const Case& c : cases) EXPECT_EQ(keystrokeOfTypedCharacter(c.c), c.keystroke) << static_cast<uint32_t>(c.c);
}

}  // namespace
#endif
