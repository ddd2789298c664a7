// Started by display-probe: draws over its parent's page without selecting the graphics mode,
// hides the pointer twice, prints "enfant" on row 5, then polls the mouse until Escape.

#include "runtime/program.h"

namespace {

using namespace numerix;

void child(System& system) {
    system.traps().define(15, key_flag::num_lock, scan_code::escape);
    system.traps().bind(15, [&] { system.end(); });
    system.traps().enable(15);
    system.hide_pointer();
    system.hide_pointer();
    system.screen().filled_box({60, 10}, {79, 29}, Colour::yellow);
    system.screen().text_position(5, 1);
    system.screen().print("enfant");
    for (;;) {
        system.mouse_status();
    }
}

}  // namespace

int main() {
    return numerix::program_main("display-probe-child", child);
}
