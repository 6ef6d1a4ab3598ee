// The shared host side reaching for the operations of the programs. Must not compile.
#include "platform/dos.h"
