/*
 * Finds a cursor position report (Esc [ row ; column R) among read bytes, gives its numbers and
 * removes it.
 */
#include "frontend/terminal/terminal_modes.h"

namespace frontend::modes {

namespace {

// Reads a decimal number of at most 4 digits at `at`; -1 when there is none.
int numberAt(const std::string& bytes, size_t& at) {
    int value = 0;
    const size_t start = at;
    while (at < bytes.size() && at - start < 4 && bytes[at] >= '0' && bytes[at] <= '9') value = value * 10 + (bytes[at++] - '0');
    return at == start ? -1 : value;
}

}  // namespace

bool takeCursorReport(std::string& bytes, int& column, int& row) {
    for (size_t start = bytes.find("\x1b["); start != std::string::npos; start = bytes.find("\x1b[", start + 1)) {
        size_t at = start + 2;
        const int r = numberAt(bytes, at);
        // A malformed candidate is skipped and the search goes on one byte past its Esc; Esc[0;5R
        // fails here, since the row must be at least 1.
        if (r < 1 || at >= bytes.size() || bytes[at] != ';') continue;
        ++at;
        const int c = numberAt(bytes, at);
        if (c < 1 || at >= bytes.size() || bytes[at] != 'R') continue;
        row = r;
        column = c;
        // Only the report's own bytes go; key bytes around it stay in `bytes` for decoding.
        bytes.erase(start, at + 1 - start);
        return true;
    }
    return false;
}

}  // namespace frontend::modes
