/*
 * Both ways of changing the counter cap it at 0.
 */
#include "pointer_counter.h"

#include <algorithm>

namespace numerix {

int PointerCounter::step(int step) {
    // A show at 0 returns 0, leaving undo nothing to reverse.
    const int changed = std::min(counter_ + step, 0);
    const int change = changed - counter_;
    counter_ = changed;
    return change;
}

void PointerCounter::undo(int changes) {
    counter_ = std::min(counter_ - changes, 0);
}

}  // namespace numerix
