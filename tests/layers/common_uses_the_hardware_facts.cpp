// The displays' shared side naming keys by the hardware's scan codes. Compiles.
#include "frontend/common/keys.h"
#include "platform/hardware/key_codes.h"
