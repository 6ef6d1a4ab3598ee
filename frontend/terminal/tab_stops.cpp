/*
 * Writes the sequences that clear all tab stops and set new ones, moving the cursor eight columns
 * right before setting each stop.
 */
#include "frontend/terminal/tab_stops.h"

namespace frontend::tabs {

namespace {

constexpr const char* ClearAll = "\x1b[3g";
constexpr const char* SetHere = "\x1bH";
constexpr const char* OnePeriodRight = "\x1b[8C";

}  // namespace

void appendPictureStops(std::string& out, int originColumn, int originRow) {
    out += ClearAll;
    const int first = originColumn > 0 ? 0 : Every;
    out += "\x1b[";
    if (originRow > 0) out += std::to_string(originRow + 1);
    // An empty row parameter means row 1. Example: origin column 4, row 2 gives "ESC [ 3 ; 5 H",
    // then stops at picture columns 0, 8, …, 72.
    if (originColumn + first > 0) {
        out += ';';
        out += std::to_string(originColumn + first + 1);
    }
    out += 'H';
    out += SetHere;
    for (int stop = first + Every; stop <= LastStop; stop += Every) {
        out += OnePeriodRight;
        out += SetHere;
    }
}

void appendStandardStops(std::string& out, int columns) {
    out += '\r';
    out += ClearAll;
    for (int stop = Every; stop < columns; stop += Every) {
        out += OnePeriodRight;
        out += SetHere;
    }
}

}  // namespace frontend::tabs
