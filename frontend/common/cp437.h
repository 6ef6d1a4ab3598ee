// Code page 437 and Unicode, as the displays use it: the machine's (pc/code_page/code_page.h).
#pragma once
#include "pc/code_page/code_page.h"

namespace frontend {

using pc::Cp437ToUnicode;
using pc::cp437OfUnicode;
using pc::utf8OfCp437;

}  // namespace frontend
