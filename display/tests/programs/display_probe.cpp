// A small client of the display for its whole-program tests. It draws a red box, prints
// "sonde prête", beeps 880 Hz for one tick and shows the pointer, then polls the mouse:
//   row 3 counts presses and releases of the left button ("appuis N relâchés M"),
//   row 4 names where the last press was ("appui X Y").
// Keys (NumLock on): h hides the pointer, s shows it, Enter runs display-probe-child and then
// prints "retour" on row 6 and draws a green box, F1 starts a delay of 5 s (row 7 says
// "attente"), Escape ends the program.

#include <string>

#include "runtime/program.h"

namespace {

using namespace numerix;

struct ProbeState {
    int presses = 0;
    int releases = 0;
    bool run_child = false;
    bool long_wait = false;
};

void print_row(System& system, int row, const std::string& text) {
    system.screen().text_position(row, 1);
    system.screen().print(text + std::string(40 - text.size() % 40, ' '));
}

void probe(System& system) {
    ProbeState state;
    Canvas& screen = system.screen();
    screen.select_graphics_mode();
    screen.filled_box({10, 10}, {49, 29}, Colour::red);
    screen.text_position(1, 10);
    screen.print("sonde prête");
    system.tone(880, 1);

    Traps& traps = system.traps();
    const auto on_key = [&](int trap, std::uint8_t scan, auto handler) {
        traps.define(trap, key_flag::num_lock, scan);
        traps.bind(trap, handler);
        traps.enable(trap);
    };
    on_key(15, scan_code::escape, [&] { system.end(); });
    on_key(16, scan_code::enter, [&] { state.run_child = true; });
    on_key(17, 35 /* h */, [&] { system.hide_pointer(); });
    on_key(18, 31 /* s */, [&] { system.show_pointer(); });
    traps.bind(trap_f1, [&] { state.long_wait = true; });
    traps.enable(trap_f1);

    system.show_pointer();
    MouseState last{};
    for (;;) {
        const MouseState now = system.mouse_status();
        const bool was_down = last.buttons & mouse_button::left;
        const bool is_down = now.buttons & mouse_button::left;
        if (is_down != was_down) {
            (is_down ? state.presses : state.releases) += 1;
            print_row(system, 3,
                      "appuis " + std::to_string(state.presses) + " relâchés " +
                          std::to_string(state.releases));
            if (is_down) {
                print_row(system, 4,
                          "appui " + std::to_string(now.position.x) + " " +
                              std::to_string(now.position.y));
            }
        }
        last = now;
        if (state.long_wait) {
            state.long_wait = false;
            print_row(system, 7, "attente");
            system.delay_counts(5'000'000);
            print_row(system, 7, "");
        }
        if (state.run_child) {
            state.run_child = false;
            system.run_program("display-probe-child");
            print_row(system, 6, "retour");
            screen.filled_box({100, 10}, {119, 29}, Colour::green);
        }
    }
}

}  // namespace

int main() {
    return numerix::program_main("display-probe", probe);
}
