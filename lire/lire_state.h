#pragma once
// lire, the record browser: steps through the record numbers of "chi.dat", deletes a Record,
// renumbers the file, hands the current Record to "affiche.exe" and "calcul.exe", and with
// "Jouer" names it in "ouv.dat" for what runs next, and tells the session that runs it.
//
// The whole program state is one LireState; the procedures below are its steps, each named as the
// browser's own vocabulary names it.

#include <functional>
#include <optional>
#include <string_view>

#include "data/data_set.h"
#include "platform/session_report.h"
#include "runtime/system.h"
#include "toolkit/command_queue.h"
#include "toolkit/mouse.h"

namespace numerix {

// The trapped keys besides F1 (trap_f1): the grey arrows, the two Enter keys and Escape.
constexpr int trap_up = 15;
constexpr int trap_down = 16;
constexpr int trap_keypad_enter = 17;
constexpr int trap_left = 18;
constexpr int trap_right = 19;
constexpr int trap_enter = 20;
constexpr int trap_escape = 21;

// What a key or a button asks of lire. The trap handlers and the buttons only queue commands;
// lire carries them out after every reading of the mouse and at a button's release (while it is
// still drawn sunken), so that nothing is drawn in the middle of another drawing.
enum class LireCommand {
    calculation,  // "?" and F1
    next,         // the upper arrow button, the right and up arrow keys
    previous,     // the lower arrow button, the left and down arrow keys
    renumber,     // "c"
    erase,        // "Effacer"
    open,         // "Ouvrir": the button raised again, then the show handler
    show,         // Enter and keypad Enter: the show handler
    leave,        // "Retour" and Escape
    play,         // "Jouer", and J once a record is shown
};

struct LireState {
    LireState(System& system, DataSet& data);
    LireState(const LireState&) = delete;
    LireState& operator=(const LireState&) = delete;

    System& system;
    DataSet& data;
    // How "affiche.exe" and "calcul.exe" are run: System::run_program, unless a test listens in.
    std::function<void(std::string_view name)> run_program;
    // Where the session learns the choice made with "Jouer".
    SessionReport report;

    // The number on the number display, which every command acts on.
    int current_number = 0;
    // After a session's round: the record played, so that lire starts on the one after it.
    std::optional<int> after;
    // The highest record number of the last counting pass, announced as the number of records.
    // A delete leaves it alone, so a deleted highest number can still be reached.
    int highest_number = 0;
    // Set once "affiche.exe" has shown the current record: enables "Jouer", "?" and F1.
    bool record_open_flag = false;
    // Ends the polling loop, and the program, after the current pass.
    bool exit_flag = false;
    // Renumbering leaves the polling loop for the browser restart.
    bool restart_flag = false;
    int last_shown_number = 0;
    // The same record was shown a second time in a row: a third request shows nothing.
    bool second_view_flag = false;
    MouseState mouse{};
    CommandQueue<LireCommand> commands;
};

// The whole program, from the start-up screen to the closing picture; ends with System::end.
[[noreturn]] void run_lire(LireState& state);

// Start-up and the browser restart.
void draw_start_up_screen(LireState& state);
void browser_restart(LireState& state);
// The number the browser starts on: 1, or after a session's round the next record number after
// the one played that a Record carries (the lowest when none is above it).
int start_number(LireState& state);
void counting_pass(LireState& state);
void print_count_text(Canvas& canvas, int highest_number);
void set_up_traps(LireState& state);
// At the end: every trap but F1's stops.
void disable_key_traps(LireState& state);

// Browsing.
enum class LoopEnd { exit, restart };
LoopEnd polling_loop(LireState& state);
// Runs the traps that are due and carries out every command queued, oldest first.
void carry_out_commands(LireState& state);
void next(LireState& state);
void previous(LireState& state);
void escape_handler(LireState& state);
[[noreturn]] void end_of_program(LireState& state);

// Deleting, showing, renumbering.
void delete_record(LireState& state);
void show_handler(LireState& state);
// Whether the record was shown (or a third request left it as it was); false when refused.
bool show_routine(LireState& state);
void calculation_handler(LireState& state);
void jouer_command(LireState& state);
void renumber(LireState& state);

}  // namespace numerix
