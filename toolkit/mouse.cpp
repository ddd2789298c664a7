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

}  // namespace numerix
