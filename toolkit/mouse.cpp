/*
 * Passes the pointer calls on to the system and builds two polling waits on the device, in which
 * only the left and right buttons count.
 */
#include "mouse.h"

namespace numerix {

void hide_pointer(System& system) {
    system.hide_pointer();
}

void show_pointer(System& system) {
    system.show_pointer();
}

MouseState mouse_status(System& system) {
    return system.mouse_status();
}

namespace {
constexpr std::uint16_t either_button = mouse_button::left | mouse_button::right;
}  // namespace

// The key is looked for first, so it wins over a press; a button already held on entry ends the
// wait as a new press would.
ClickOrKey wait_for_click_or_key(Device& device) {
    for (;;) {
        if (auto key = device.poll_key()) {
            return {.key = key, .press = {}};
        }
        if (const MouseState mouse = device.mouse_status(); (mouse.buttons & either_button) != 0) {
            return {.key = std::nullopt, .press = mouse};
        }
    }
}

void wait_for_buttons_up(Device& device) {
    while ((device.mouse_status().buttons & either_button) != 0) {
    }
}

}  // namespace numerix
