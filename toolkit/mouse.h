#pragma once
// The mouse as the programs read it: the device's own MouseState, the button bits and the pointer
// position in page pixels. Every call asks the display afresh; nothing is kept between calls.

#include <cstdint>

#include "runtime/system.h"

namespace numerix {

void hide_pointer(System& system);
void show_pointer(System& system);
MouseState mouse_status(System& system);

// Whether `button` (mouse_button::left or mouse_button::right) is down. Only its own bit counts:
// a middle button, or any other bit, leaves left and right up.
constexpr bool is_down(const MouseState& mouse, std::uint16_t button) {
    return (mouse.buttons & button) != 0;
}

}  // namespace numerix
