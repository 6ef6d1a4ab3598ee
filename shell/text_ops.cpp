/*
 * Trims spaces and tabs from both ends of a copy; the text passed in is left as it is.
 */
#include "shell/text_ops.h"

namespace {

bool isBlank(uint8_t byte) { return byte == 0x20 || byte == 0x09; }

}  // namespace

Text255 trimBlanks(const Text255& text) {
    Text255 copy = text;
    while (!copy.empty() && isBlank(copy.at(copy.size() - 1))) copy.truncate(copy.size() - 1);
    while (!copy.empty() && isBlank(copy.at(0))) copy.removeFirst(1);
    return copy;
}
