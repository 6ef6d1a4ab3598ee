// The loaded text: display-ready lines of exactly 80 characters, and the file they came from.
#pragma once
#include <cstdint>

#include "platform/text.h"

// One display line: a length byte and up to 80 characters.
using StoredLine = BoundedText<80>;

constexpr int LineStoreEntries = 751;  // 749 text lines and the two blank lines behind them
constexpr int LineWidth = 80;

// Entries 1 to 751; entry n is display line n. Index 0 is not used.
extern StoredLine LineStore[LineStoreEntries + 1];
// The entries in use: 25 to 751 after a successful load.
extern int16_t LineCount;
// The name of the file shown, used to open it and in messages.
extern Text255 TextFileName;
