/*
 * Finds each "ESC [ ? 69 ;" in the keyboard bytes and removes the first one that goes on with
 * digits and "$y", setting `answer` from its number.
 */
#include "frontend/terminal/side_margins.h"

namespace frontend {

bool takeSideMarginAnswer(std::string& bytes, SideMargins& answer) {
    static constexpr const char Start[] = "\x1b[?69;";
    for (size_t at = bytes.find(Start); at != std::string::npos; at = bytes.find(Start, at + 1)) {
        size_t end = at + sizeof Start - 1;
        int value = 0;
        const size_t digits = end;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') value = value * 10 + (bytes[end++] - '0');
        // No digits, or no "$y" right after them (an answer cut off in its read), leaves the bytes
        // in place; the search goes on one byte further.
        if (end == digits || bytes.compare(end, 2, "$y") != 0) continue;
        answer = value >= 1 && value <= 3 ? SideMargins::Supported : SideMargins::Unsupported;
        bytes.erase(at, end + 2 - at);
        return true;
    }
    return false;
}

}  // namespace frontend
