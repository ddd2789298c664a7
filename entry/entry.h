#pragma once
// entry: compose a draw (six values and a three-digit number) with the mouse and append it to
// "chi.dat" under a free record number. The program runs as one loop:
//
//     start-up -> screen set-up -> input loop -> save -> saved state --"Encore"--> screen set-up
//
// and ends only through the Escape handler (Escape or "Fin"), a refused save (no record number
// left) or a file error. The keys and the buttons queue commands, which the loops carry out
// after every reading of the mouse (carry_out_commands).

#include "data/data_set.h"
#include "entry_state.h"
#include "runtime/system.h"

namespace numerix {

// The trapped keys.
constexpr int trap_keypad_enter = 16;
constexpr int trap_enter = 17;
constexpr int trap_escape = 18;

// The low tone of a refused Enter and of a save with no record number left.
constexpr int refusal_tone_hz = 70;
constexpr double refusal_tone_ticks = 10;

// Runs the whole program on `state` (zeroed, as at program start) until it ends by ProgramEnd.
void run_entry(System& system, DataSet& data_set, EntryState& state);

// Start-up up to the screen set-up: graphics mode and the background panel.
void start_up(System& system);
// The screen set-up, also run after each "Encore": fresh digit display and message box, every
// button raised, the traps enabled, the pointer shown.
void screen_setup(System& system, EntryState& state);

// Passes of the input loop until an accepted entry is ready to be saved.
void input_loop(System& system, EntryState& state);

// Runs the traps that are due and carries out every command queued, oldest first.
void carry_out_commands(System& system, EntryState& state);

// The command of keys 16 and 17 and the "Entrer" button: accepts the entry once six values and
// three typed digits are there, as "Entrer" shows it white; otherwise the refusal tone sounds.
void enter_handler(System& system, EntryState& state);
// The command of key 18 and the "Fin" button: the four panel words turn cyan and the program ends.
// The screen is left as it is.
[[noreturn]] void escape_handler(System& system);

// Chooses the record number, appends the Record and confirms it in the message box. With no
// record number left it sounds the refusal tone and ends the program.
void save_record(System& system, DataSet& data_set, EntryState& state);

// After a save: waits for "Encore" (returns, the entry cleared for the next set-up) or "Fin".
void saved_state(System& system, EntryState& state);
// The command of "Encore": clears the values and the tiles for a new entry and leaves the saved
// state.
void new_entry(System& system, EntryState& state);

}  // namespace numerix
