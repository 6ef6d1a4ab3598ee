// The screen dump of the headless display: what a person would see, as text.
//   25 lines of the displayed characters (code page 437 as UTF-8, 80 a line), an empty line,
//   25 lines of the attribute bytes (80 pairs of hex digits), an empty line, then `key value`
//   lines: mode, cursor (column,row 1-based, or hidden), start, rowscan, linecompare, pan, frame,
//   and `dac N r,g,b` for the 16 text colours as displayed (6-bit values).
#pragma once
#include <cstdio>
#include <string>

namespace pc {
struct ScreenView;
}

namespace frontend {

std::string screenDump(const pc::ScreenView& screen);
// Writes the dump to a file; false (with errno) when the file could not be written.
bool writeScreenDump(const pc::ScreenView& screen, const char* path);

}  // namespace frontend
