// A small text operation used across the menu program (upperCopy, which the viewer shares, is in
// platform/shared/upper_copy.h).
#pragma once
#include "platform/text.h"

// A copy without trailing and then leading spaces and tabs; blanks only give the empty text.
Text255 trimBlanks(const Text255& text);
