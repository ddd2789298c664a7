#pragma once
// The mouse as the programs read it: the device's own MouseState, the button bits and the pointer
// position in page pixels. Every call asks the display afresh; nothing is kept between calls.

#include <cstdint>
#include <optional>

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

// What ends a wait for a click or a key: the key, or else the reading at which the left or the
// right button went down.
struct ClickOrKey {
    std::optional<KeyPress> key;
    MouseState press{};
};
// Reads the display itself, so that every key counts, not only those a trap would take. With
// nothing new, the mouse reading waits for news: a key ends that wait too.
ClickOrKey wait_for_click_or_key(Device& device);
// Until neither the left nor the right button is down.
void wait_for_buttons_up(Device& device);

}  // namespace numerix
