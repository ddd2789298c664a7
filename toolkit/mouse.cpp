#include "mouse.h"

namespace numerix {

namespace {

std::int16_t button_value(std::uint16_t buttons, std::uint16_t bit) {
    return (buttons & bit) != 0 ? std::int16_t{-1} : std::int16_t{0};
}

}  // namespace

void hide_pointer(System& system) {
    system.hide_pointer();
}

void show_pointer(System& system) {
    system.show_pointer();
}

MouseReading mouse_status(System& system) {
    const MouseState state = system.mouse_status();
    // Only bits 0 and 1 count: a middle button (bit 2) or anything above leaves both at 0.
    return MouseReading{
        .left = button_value(state.buttons, mouse_button::left),
        .right = button_value(state.buttons, mouse_button::right),
        .x = static_cast<std::int16_t>(state.position.x),
        .y = static_cast<std::int16_t>(state.position.y),
    };
}

}  // namespace numerix
