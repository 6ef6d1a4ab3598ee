// UTF-8, as the displays use it: the decoder is DOS's (pc/dos/utf8.h).
#pragma once
#include "pc/dos/utf8.h"

namespace frontend {

using pc::firstUtf8Character;
using pc::Utf8Character;

}  // namespace frontend
