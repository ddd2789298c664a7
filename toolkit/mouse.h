#pragma once
// The mouse as entry and lire read it: left and right as -1 (down) or 0 (up) and the pointer
// position in page pixels. Every call asks the display afresh; nothing is kept between calls.

#include <cstdint>

#include "runtime/system.h"

namespace numerix {

struct MouseReading {
    std::int16_t left = 0;   // -1 while the left button is down, else 0
    std::int16_t right = 0;  // -1 while the right button is down, else 0
    std::int16_t x = 0;      // 0..639
    std::int16_t y = 0;      // 0..479
};

void hide_pointer(System& system);
void show_pointer(System& system);
MouseReading mouse_status(System& system);

}  // namespace numerix
