/*
 * A single shared default Host, built on first call, whose parts do nothing.
 */
#include "pc/host/host.h"

namespace pc {

Host& noHost() {
    static Host none;
    return none;
}

}  // namespace pc
