// Two small text operations used across the menu program.
#pragma once
#include "platform/text.h"

// A copy in which only the bytes a to z become A to Z; accented letters stay as they are.
Text255 upperCopy(const Text255& text);
// A copy without trailing and then leading spaces and tabs; blanks only give the empty text.
Text255 trimBlanks(const Text255& text);
