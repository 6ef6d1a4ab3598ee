// Turning the bytes a terminal sends for key presses into BIOS keystrokes. A pure function over
// bytes: it keeps no state, so that any input, however broken, gives a defined answer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace frontend {

struct DecodedKey {
    enum Kind : uint8_t {
        Keystroke,  // `keystroke` is a key for the BIOS keyboard buffer
        Interrupt,  // Ctrl-C: the user asks the program to end
        Suspend,    // Ctrl-Z: the user suspends the program, as a job
        Repaint,    // Ctrl-L: the host's key, the whole screen written anew; nothing for the program
        Ignored,    // bytes that mean no key here (an unknown sequence, a stray byte)
        NeedMore,   // the bytes begin a sequence that is not complete yet; nothing consumed
    };
    Kind kind = Ignored;
    uint16_t keystroke = 0;
    size_t consumed = 0;  // bytes taken from the front of the input (0 only with NeedMore)
};

// Decodes the first key of `bytes` (which must not be empty). `noMoreComing` says that no further
// byte has arrived within the lone-Esc delay: an incomplete sequence is then taken as it stands
// (a lone Esc byte is the Esc key, the rest of a cut sequence is dropped). An Esc byte followed by
// the bytes of another key is that key with Alt: its scan code with character 0 (or the code a PC
// gives, such as 0x9800 for Alt+Up); a key a PC gives nothing for with Alt is Ignored.
//
// Keys in the encodings a command may have left the terminal in are read as the keys they are:
// the kitty keyboard protocol's (CSI code ; modifiers u, its functional keys, its release events
// passed over) and xterm's modifyOtherKeys (CSI 27 ; modifiers ; code ~). What a terminal sends
// as an answer is never a key: reports (a private marker, a cursor position report of a row
// other than 1), mouse reports and the strings of OSC, DCS, APC and PM, through their terminator.
DecodedKey decodeKey(std::string_view bytes, bool noMoreComing);

}  // namespace frontend
