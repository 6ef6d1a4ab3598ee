// Placeholders in action lines: "[SRC]", "[DST]", "[DST_DRIVE]" and "[SRC_DRIVE]".
#pragma once
#include "platform/text.h"

// Replaces every occurrence of pattern, searching again from the first byte after each
// replacement, until none is left or a replacement changes nothing. A result longer than 255
// bytes keeps its first 255. Returns true when such a cut happened.
bool replaceAll(Text255& text, Text255 pattern, Text255 replacement);
// Replaces the placeholders by their values, then turns every run of backslashes into one.
// Returns true when a replacement was cut at 255 bytes, so that the text is no longer whole.
bool expandPlaceholders(Text255& text);
