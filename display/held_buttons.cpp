/*
 * Keeps one button mask per source and ORs them, so a button two sources hold stays down until
 * both let go.
 */
#include "held_buttons.h"

namespace numerix {

std::uint16_t HeldButtons::down() const {
    std::uint16_t buttons = 0;
    for (const auto& [source, held] : held_) {
        buttons |= held;
    }
    return buttons;
}

void HeldButtons::change(InputSource source, std::uint16_t button, bool pressed) {
    std::uint16_t& held = held_[source];
    held = static_cast<std::uint16_t>(pressed ? held | button : held & ~button);
    // Indexing adds an entry even for a stray release; dropping empty masks keeps release_all_of()
    // truthful.
    if (held == 0) {
        held_.erase(source);
    }
}

bool HeldButtons::release_all_of(InputSource source) {
    return held_.erase(source) > 0;
}

}  // namespace numerix
