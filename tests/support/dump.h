// The screen dump of a headless run (VPC_DUMP) read back: 25 rows of characters (code page 437
// written as UTF-8), an empty line, 25 rows of attribute bytes in hex, an empty line, and
// `key value` lines (mode, cursor, start, rowscan, linecompare, pan, frame, dac N r,g,b).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace support {

struct Dump {
    std::vector<std::string> rows;           // the character rows as written (UTF-8), at most 25
    std::vector<std::string> attributeRows;  // the attribute rows, 160 hex digits each
    std::map<std::string, std::string> values;  // "mode", "cursor", ..., "dac 0" to "dac 15"
    bool complete = false;                   // 25 rows of 80 characters and 25 attribute rows

    // The characters of a row (from 0), decoded from UTF-8.
    std::u32string characters(int row) const;
    // The same as code page 437 bytes; "" when a character is not one of the code page's.
    std::string cells(int row) const;
    // The attribute byte at a column and row (both from 0).
    uint8_t attribute(int column, int row) const;
    // The 6-bit DAC values of text colour n, as its `dac` line gives them; false without one.
    bool dac(int n, uint8_t& red, uint8_t& green, uint8_t& blue) const;
};

// Reads what a dump file holds; an empty or cut-off text gives the rows it has, not complete.
Dump parseDump(const std::string& text);
// The same for a file; a missing file gives an empty dump.
Dump readDump(const std::string& path);

std::string readWholeFile(const std::string& path);

}  // namespace support
