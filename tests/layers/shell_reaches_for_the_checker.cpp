// Menu logic that reaches for the checker, which listens to it from the host side. Must not compile.
#include "programs/pellidor/check/findings.h"
