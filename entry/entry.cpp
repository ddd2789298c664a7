/*
 * Sets up the entry screen and drives the endless cycle of set-up, input, save and saved state.
 * The background panel is drawn once, and each round draws the other elements again over it. The
 * stages share one EntryState, where the key traps queue the commands that the loops later carry
 * out.
 */
#include "entry.h"

#include "layout.h"
#include "toolkit/mouse.h"

namespace numerix {

void run_entry(System& system, DataSet& data_set, EntryState& state) {
    start_up(system);
    for (;;) {
        screen_setup(system, state);
        input_loop(system, state);
        save_record(system, data_set, state);
        saved_state(system, state);
    }
}

void start_up(System& system) {
    system.screen().select_graphics_mode();
    draw_element(system.screen(), layout_element(Role::background_panel));
}

namespace {

void enable_traps(System& system, EntryState& state) {
    using Kind = EntryCommand::Kind;
    Traps& traps = system.traps();
    // Both Enter keys have the same scan code; only the extended flag tells the keypad's apart.
    traps.define(trap_keypad_enter, key_flag::extended | key_flag::num_lock, scan_code::enter);
    traps.define(trap_enter, key_flag::num_lock, scan_code::enter);
    traps.define(trap_escape, key_flag::num_lock, scan_code::escape);
    traps.bind(trap_keypad_enter, [&state] { state.commands.push({Kind::enter}); });
    traps.bind(trap_enter, [&state] { state.commands.push({Kind::enter}); });
    traps.bind(trap_escape, [&state] { state.commands.push({Kind::escape}); });
    for (const int trap : {trap_keypad_enter, trap_enter, trap_escape}) {
        traps.enable(trap);
    }
}

}  // namespace

void screen_setup(System& system, EntryState& state) {
    state.colours = entry_digit_colours;
    for (const LayoutElement& element : layout) {
        if (element.role != Role::background_panel) {
            draw_element(system.screen(), element);
        }
    }
    state.digits[0] = 1;
    enable_traps(system, state);
    show_pointer(system);
    // The display has just been painted black, so no cell counts as filled; otherwise digits of
    // the previous entry would pass as typed.
    state.cell_filled = {};
}

}  // namespace numerix
