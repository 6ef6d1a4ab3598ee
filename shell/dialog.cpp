/*
 * Shows a modal choice box. The message is split into lines at carriage returns, and the button
 * string into tilde-separated labels with hot letters. The box is sized to the wider of the
 * longest line and the button row. choiceDialog opens an overlay, draws shadow, frame and status
 * hint, then redraws the button row on every key until Enter, space, Esc or a hot letter decides.
 * closeOverlay then restores the screen. DialogButtons is static inside choiceDialog, so every
 * call refills the same object.
 */
#include "shell/dialog.h"

#include "platform/shared/cell_attr.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"
#include "shell/colours.h"
#include "shell/shell.h"

namespace {

bool isHotLetterTaken(const DialogButtons& b, uint8_t letter) {
    for (int i = 0; i < b.count; ++i)
        if (b.hotLetters[i] == letter) return true;
    return false;
}

// The message's lines: L = carriage returns + 1, M = the longest line.
void measureMessage(const Text255& message, int& lines, int& longest) {
    // Example: "Ab\rCde" gives 2 lines and longest 3. A trailing carriage return counts one more,
    // empty line.
    lines = 1;
    longest = 0;
    int length = 0;
    for (int i = 0; i < message.size(); ++i) {
        if (message.at(i) == 0x0D) {
            ++lines;
            length = 0;
        } else if (++length > longest) {
            longest = length;
        }
    }
}

// Message line l (1-based) without its carriage return.
Text255 messageLine(const Text255& message, int l) {
    // A line number past the last line gives an empty text.
    Text255 line;
    int current = 1;
    for (int i = 0; i < message.size(); ++i) {
        if (message.at(i) == 0x0D) ++current;
        else if (current == l) line.append(message.at(i));
    }
    return line;
}

void drawButtonRow(const DialogButtons& b, int lines, int selected) {
    int x = centreColumn(static_cast<uint16_t>(b.rowWidth));
    // Row lines+3 is inside the shrunk frame, below the message rows 2 to lines+1 and one blank
    // row, with the button shadow on the row under it.
    const auto row = static_cast<uint8_t>(lines + 3);
    for (int i = 1; i <= b.count; ++i) {
        const BoundedText<24>& label = b.labels[i - 1];
        const int k = label.size();
        const uint8_t a = i == selected ? DialogSelectedAttr : DialogButtonAttr;
        const uint8_t edge = cellAttr(backgroundOf(a), i == selected ? DialogSelectedEdgeColour : DialogEdgeColour);
        // The whole label is written first, then its first and last bytes are rewritten in the
        // edge colour.
        writeAt(static_cast<uint8_t>(x + 1), row, label, a);
        if (k > 0) {
            fillAt(static_cast<uint8_t>(x + 1), row, 1, label.at(0), edge);
            fillAt(static_cast<uint8_t>(x + k), row, 1, label.at(k - 1), edge);
        }
        // Each button takes k label cells at x+1 to x+k, a shadow cell at x+k+1, and a bottom
        // shadow under x+2 to x+k+1.
        fillAt(static_cast<uint8_t>(x + k + 1), row, 1, 0xDC, ButtonShadowAttr);
        fillAt(static_cast<uint8_t>(x + 2), static_cast<uint8_t>(row + 1), static_cast<uint8_t>(k), 0xDF, ButtonShadowAttr);
        const uint8_t hot = b.hotLetters[i - 1];
        if (hot != 0) {
            // p is the 1-based position of the first byte in the label equal to the hot letter.
            const int p = static_cast<int>(label.view().find(static_cast<char>(hot))) + 1;
            fillAt(static_cast<uint8_t>(x + p), row, 1, hot, cellAttr(backgroundOf(a), DialogHotColour));
        }
        // Advances by the label plus its shadow column and one gap, which matches the 2 per button
        // counted in rowWidth.
        x += k + 2;
    }
}

// Only a to z are changed, so hot letters match whether typed in lower or upper case.
int upperCase(uint8_t c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }

}  // namespace

void splitButtons(const Text255& buttons, DialogButtons& result) {
    result = DialogButtons{};
    Text255 rest = buttons;
    // One leading tilde is dropped, so "~[  Ja  ]~[  Nee ]~" starts with its first label.
    if (!rest.empty() && rest.at(0) == '~') rest.removeFirst(1);
    while (!rest.empty()) {
        // Buttons past the sixteenth are not shown; their bytes are passed over.
        const bool kept = result.count < MaxDialogButtons;
        BoundedText<24> label;
        uint8_t hot = 0;
        int taken = 0;
        while (taken < rest.size() && rest.at(taken) != '~') {
            const uint8_t byte = rest.at(taken);
            if (kept && label.size() < 24) {
                label.append(byte);
                // For "[  Ja  ]" the hot letter is J and for "[  Nee ]" it is N. A capital already
                // taken by an earlier button is skipped for the next one.
                if (hot == 0 && label.size() >= 2 && byte >= 'A' && byte <= 'Z' && !isHotLetterTaken(result, byte))
                    hot = byte;
            }
            // rowWidth counts every byte up to the tilde, including those beyond the 24 kept in
            // the label.
            if (kept) ++result.rowWidth;
            ++taken;
        }
        if (taken < rest.size()) ++taken;  // the tilde that ends the label
        if (kept) {
            // Two 8-byte labels give rowWidth 8+2+8+2 = 20.
            result.rowWidth += 2;
            result.labels[result.count] = label;
            result.hotLetters[result.count] = hot;
            ++result.count;
        }
        rest.removeFirst(taken);
    }
}

uint16_t choiceDialog(const Text255& title, const Text255& message, const Text255& buttons, uint16_t defaultButton,
                      uint8_t windowAttr, uint8_t textAttr) {
    int lines = 0, longest = 0;
    measureMessage(message, lines, longest);
    static DialogButtons b;
    splitButtons(buttons, b);
    // For " Wilt u stoppen? " (17 bytes) with those buttons, inner is 20 and the box is 26 by 7.
    const int inner = longest > b.rowWidth ? longest : b.rowWidth;
    openOverlay(0, 0, static_cast<uint8_t>(inner + 6), static_cast<uint8_t>(lines + 6), windowAttr);
    drawShadow();
    drawFrame(title, BlockFrame, windowAttr, windowAttr);
    showStatus(b.count == 1 ? "Druk op [Enter]..." : "Kies met [\x1A] en [\x1B], en druk op [Enter]...");
    for (int l = 1; l <= lines; ++l) writeCentred(static_cast<uint8_t>(l + 1), messageLine(message, l), textAttr);
    // The selection wraps at the loop's top. A default of 0 starts on the last button, and one
    // past the last starts on the first.
    int s = defaultButton;
    int result = -1;
    while (result < 0) {
        if (s > b.count) s = 1;
        if (s < 1) s = b.count;
        drawButtonRow(b, lines, s);
        readKey();
        const uint8_t c = LastKey.character;
        // Tab and Right move forward; Left and Shift-Tab move back.
        if (c == 0x09) ++s;
        else if (c == KeyExtended && (LastKey.scan == ScanLeft || LastKey.scan == ScanShiftTab)) --s;
        else if (c == KeyExtended && LastKey.scan == ScanRight) ++s;
        else if (c == 0) continue;
        // A dialog without buttons can only be closed, and gives 0 like Esc.
        else if (c == KeyEnter || c == KeySpace) result = b.count > 0 ? s : 0;
        else if (c == KeyEsc) result = 0;
        else
            for (int p = 1; p <= b.count && result < 0; ++p)
                if (b.hotLetters[p - 1] != 0 && b.hotLetters[p - 1] == upperCase(c)) result = p;
    }
    closeOverlay();
    return static_cast<uint16_t>(result);
}

// Esc gives 0, so only choosing "[  Ja  ]", button 1 and the default, sets QuitFlag.
void askQuit() { QuitFlag = choiceDialog("", " Wilt u stoppen? ", "~[  Ja  ]~[  Nee ]~", 1, QuitWindowAttr, QuitTextAttr) == 1; }
