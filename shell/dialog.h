// The choice dialog: a centred message box with a row of buttons, and the quit question.
#pragma once
#include <cstdint>

#include "platform/text.h"

constexpr uint8_t DialogButtonAttr = 0x4F;    // a button that is not selected: white on colour 4
constexpr uint8_t DialogSelectedAttr = 0x3F;  // the selected button: white on colour 3
constexpr uint8_t DialogHotColour = 0x0C;     // the foreground of a hot letter (its low four bits)
// The foreground of the first and the last byte of a button's label, and the button's shadow.
constexpr uint8_t DialogEdgeColour = 0x0A, DialogSelectedEdgeColour = 0x0B;
constexpr uint8_t ButtonShadowAttr = 0x40;  // black on colour 4
constexpr int MaxDialogButtons = 16;

// The buttons of a dialog as split from its button string.
struct DialogButtons {
    int count = 0;
    BoundedText<24> labels[MaxDialogButtons];
    uint8_t hotLetters[MaxDialogButtons] = {};  // 0: the button has no hot letter
    int rowWidth = 0;                           // W: each label's bytes plus 2 per button
};

// Splits "~[  Ja  ]~[  Nee ]~" into its labels and their hot letters (the first capital from
// a label's second byte on that no earlier button has).
void splitButtons(const Text255& buttons, DialogButtons& result);
// Shows the dialog and returns the chosen button (1 to the number of buttons), 0 for Esc.
uint16_t choiceDialog(const Text255& title, const Text255& message, const Text255& buttons, uint16_t defaultButton,
                      uint8_t windowAttr, uint8_t textAttr);
// Asks " Wilt u stoppen? "; QuitFlag becomes true when the answer is "[  Ja  ]".
void askQuit();
