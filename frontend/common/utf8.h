// UTF-8, as the displays use it: the machine's decoder (pc/code_page/utf8.h).
#pragma once
#include "pc/code_page/utf8.h"

namespace frontend {

using pc::firstUtf8Character;
using pc::Utf8Character;

}  // namespace frontend
