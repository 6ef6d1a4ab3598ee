#include "viewer/text_loading.h"

#include "platform/dos.h"
#include "platform/hardware/key_codes.h"
#include "platform/keyboard.h"
#include "platform/shared/upper_copy.h"
#include "viewer/abort_viewer.h"
#include "viewer/file_exists.h"
#include "viewer/line_store.h"

namespace {

constexpr int16_t LineLimit = 750;  // a text of 749 lines is the longest that fits

// The file being read; open only while the lines are read.
DosTextFile TextFile;

void abortReading() {
    Text255 message = "Fout bij het lezen van bestand ";
    message.append(TextFileName);
    message.append(".");
    abortViewer(message);
}

// While a read takes long (a big file, a line of gigabytes, a pipe that stays open), DOS calls
// this between its steps: Esc ends the viewer at once, as it ends the display (exit code 0, with
// nothing shown). Other keys mean nothing before the text is shown and are passed over.
void watchTheKeyboard() {
    while (keyboardHasKey()) {
        const uint8_t character = keyboardRead();
        if (character == KeyExtended) {
            keyboardRead();  // the scan code of an extended key
        } else if (character == KeyEsc) {
            dosClose(TextFile);
            dosTerminate(0);
        }
    }
}

void setBlankEntry(int16_t entry) {
    LineStore[entry].clear();
    for (int i = 0; i < LineWidth; ++i) LineStore[entry].appendChar(' ');
}

// Puts a blank at 1-based position p, moving the rest one place on; a byte pushed past 255 is lost.
void insertBlank(Text255& line, int p) {
    int last = line.size();
    if (last < Text255::capacity) line.appendChar(' ');
    else last = Text255::capacity - 1;
    for (int i = last; i >= p; --i) line.bytes[i] = line.bytes[i - 1];
    line.bytes[p - 1] = ' ';
}

// Reads lines into LineStore until the file ends or the limit is reached. A read error is fatal:
// a text cut short must not be shown as if it were whole.
void readLines() {
    Text255 line;
    LineCount = 0;
    while (LineCount < LineLimit && !dosEndOfFile(TextFile)) {
        ++LineCount;
        if (dosReadLine(TextFile, line) != DosOk) {
            dosClose(TextFile);
            abortReading();
        }
        expandTabs(line);
        widenLine(line);
        LineStore[LineCount] = line;  // keeps the first 80 characters
    }
}

}  // namespace

void expandTabs(Text255& line) {
    for (int c = 1; c <= LineWidth; ++c) {
        if (c > line.size() || line.pos(c) != 0x09) continue;
        if (c % 8 != 0) insertBlank(line, c);  // the tab moves on to c + 1 and is met again there
        else line.bytes[c - 1] = ' ';
    }
}

void widenLine(Text255& line) {
    while (line.size() < LineWidth) line.appendChar(' ');
}

void loadText() {
    TextFileName = "LEESMIJ.TXT";
    if (dosArgumentCount() >= 1) TextFileName = upperCopy(dosArgument(1));
    if (!fileExists(TextFileName)) {
        Text255 message = "Bestand ";
        message.append(TextFileName);
        message.append(" niet gevonden.");
        abortViewer(message);
    }
    for (StoredLine& entry : LineStore) entry.clear();
    dosSetReadWatch(watchTheKeyboard);
    if (dosOpenText(TextFileName, TextFile) != DosOk) abortReading();
    readLines();
    dosClose(TextFile);
    dosSetReadWatch(nullptr);
    if (LineCount >= LineLimit) abortViewer("Te veel regels.");
    for (int i = 0; i < 2; ++i) setBlankEntry(++LineCount);
    while (LineCount < 25) setBlankEntry(++LineCount);
}
