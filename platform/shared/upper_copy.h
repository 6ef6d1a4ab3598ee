// Upper-casing a text the way both programs compare names and words: only a to z change.
#pragma once
#include "platform/text.h"

// A copy of the same length in which the bytes a to z become A to Z; every other byte, accented
// letters included, is copied as it is.
Text255 upperCopy(const Text255& text);
