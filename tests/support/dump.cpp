/*
 * Reads a headless run's screen dump back into a Dump: parseDump takes 25 character rows, an empty
 * line, 25 hex attribute rows, another empty line and key-value lines, and marks the dump complete
 * only when every part has its exact shape. The accessors then decode a row from UTF-8, map it to
 * code page 437 bytes, pick an attribute byte out of its hex pair or parse a dac line. A file that
 * cannot be opened reads as empty text, which gives an empty, incomplete dump.
 */
#include "support/dump.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "frontend/common/cp437.h"

namespace support {

namespace {

bool isHex(const std::string& line) {
    for (char c : line)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::u32string Dump::characters(int row) const {
    std::u32string out;
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return out;
    const std::string& line = rows[static_cast<size_t>(row)];
    for (size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        // The length comes from the lead byte alone; e.g. 0xE2 0x96 0x88 is three bytes, (0x2 <<
        // 12) | (0x16 << 6) | 0x08 = U+2588.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off at the row's end closes the result with U+FFFD instead of reading
        // past the string.
        if (i + length > line.size()) return out + U'\uFFFD';
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

std::string Dump::cells(int row) const {
    std::string out;
    for (char32_t c : characters(row)) {
        const int byte = frontend::cp437OfUnicode(c);
        // One character outside the code page makes the whole row "", never a shorter row.
        if (byte < 0) return "";
        out += static_cast<char>(byte);
    }
    return out;
}

uint8_t Dump::attribute(int column, int row) const {
    if (row < 0 || static_cast<size_t>(row) >= attributeRows.size() || column < 0 || column >= 80) return 0;
    // Each column takes two hex digits, so column 3 reads characters 6 and 7 of its row.
    return static_cast<uint8_t>(std::stoul(attributeRows[static_cast<size_t>(row)].substr(2 * static_cast<size_t>(column), 2), nullptr, 16));
}

bool Dump::dac(int n, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    const auto line = values.find("dac " + std::to_string(n));
    unsigned r = 0, g = 0, b = 0;
    if (line == values.end() || std::sscanf(line->second.c_str(), "%u,%u,%u", &r, &g, &b) != 3) return false;
    red = static_cast<uint8_t>(r), green = static_cast<uint8_t>(g), blue = static_cast<uint8_t>(b);
    return true;
}

Dump parseDump(const std::string& text) {
    Dump dump;
    std::istringstream in(text);
    std::string line;
    while (dump.rows.size() < 25 && std::getline(in, line)) dump.rows.push_back(line);
    // The 25 rows must be followed by an empty line; otherwise the dump stays incomplete with only
    // its rows filled.
    bool shaped = dump.rows.size() == 25 && std::getline(in, line) && line.empty();
    while (shaped && dump.attributeRows.size() < 25 && std::getline(in, line)) {
        shaped = line.size() == 160 && isHex(line);
        if (shaped) dump.attributeRows.push_back(line);
    }
    shaped = shaped && dump.attributeRows.size() == 25 && std::getline(in, line) && line.empty();
    // A row's decoded length is checked, not its byte length, since characters above 0x7F take
    // several UTF-8 bytes.
    for (int row = 0; shaped && row < 25; ++row) shaped = dump.characters(row).size() == 80;
    dump.complete = shaped;
    // Value lines are read only for a complete dump; a line with no blank is skipped and a later
    // key overwrites an earlier one.
    while (shaped && std::getline(in, line)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        std::string key = line.substr(0, blank);
        std::string value = line.substr(blank + 1);
        if (key == "dac") {
            const size_t second = value.find(' ');
            // A dac line's colour number joins its key, so "dac 1 0,0,42" is stored under "dac 1"
            // with the value "0,0,42".
            key.append(" ").append(value, 0, second);
            value = second == std::string::npos ? "" : value.substr(second + 1);
        }
        dump.values[key] = value;
    }
    return dump;
}

Dump readDump(const std::string& path) { return parseDump(readWholeFile(path)); }

}  // namespace support
