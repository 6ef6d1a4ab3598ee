/*
 * Extends the run of still frames at each retrace; the first frame seen, a picture change,
 * blinking or no key wait reset it to zero.
 */
#include "pc/clock/still_frames.h"

namespace pc {

void StillFrames::frameEnded(PictureChanges& picture, bool waitedForKey) {
    const uint64_t generation = picture.look();
    const bool same = seen_ && generation == generation_;
    generation_ = generation;
    seen_ = true;
    count_ = same && waitedForKey && !picture.blinks() ? count_ + 1 : 0;
}

}  // namespace pc
