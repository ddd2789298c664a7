/*
 * Shows the Record under the current number by writing it to a hand-over file and running a second
 * program on it, and carries out the commands that act on that number. show_handler wraps
 * show_routine with the pointer and the button colours, then records the outcome in
 * record_open_flag, which calculation_handler tests before it does anything. last_shown_number and
 * second_view_flag together tell a first showing from a repeated one.
 */
#include <optional>

#include "lire_state.h"
#include "screen.h"
#include "toolkit/glyphs.h"

namespace numerix {

using namespace lire_screen;

namespace {

constexpr int refusal_tone_hz = 75;
constexpr double refusal_tone_ticks = 5;

void refuse(LireState& state) {
    state.system.tone(refusal_tone_hz, refusal_tone_ticks);
}

// The number is free, or no Record carries it any more (purge removes a Record without freeing
// its number): either way there is nothing to show.
void report_deleted(LireState& state) {
    Canvas& canvas = state.system.screen();
    clear_message_panel(canvas);
    canvas.set_colour(Colour::cyan);
    canvas.text_position(20, 64);
    canvas.print("fichier");
    canvas.text_position(22, 63);
    canvas.print("effacé par");
    canvas.text_position(24, 61);
    canvas.print("l'utilisateur");
    refuse(state);
}

// Hands the Record under the current number to "affiche.exe" through "ch.dat", in `mode`;
// false when it has none. The traps are held over the whole file work.
bool hand_over_record(LireState& state, HandOverMode mode) {
    Traps::Hold hold{state.system.traps()};
    System& system = state.system;
    DataSet& data = state.data;
    // Both refusals come before the write, so a number without a Record leaves the previous
    // hand-over untouched.
    if (system.check(data.is_free(state.current_number))) {
        return false;
    }
    const std::optional<Record> record = system.check(data.find(state.current_number));
    if (!record) {
        return false;
    }
    system.check(data.write_hand_over({*record, mode}));
    return true;
}

// False when the request is refused.
bool show_request(LireState& state) {
    Canvas& canvas = state.system.screen();
    // With no records only the tone sounds; the panel and second_view_flag stay as they are.
    if (state.highest_number == 0) {
        refuse(state);
        return false;
    }
    HandOverMode mode = HandOverMode::first_showing;
    // Take number 5 requested three times after another number: the first run is first_showing,
    // the second shown_again, and the third returns true at once without running the program.
    // Requesting a different number clears the flag and starts over.
    if (state.current_number == state.last_shown_number) {
        if (state.second_view_flag) {
            return true;
        }
        mode = HandOverMode::shown_again;
        state.second_view_flag = true;
    } else {
        state.second_view_flag = false;
    }
    if (!state.second_view_flag) {
        ruled_message_panel(canvas);
    }
    if (mode == HandOverMode::first_showing) {
        canvas.filled_box(record_area, Colour::dark_grey);
    }

    if (!hand_over_record(state, mode)) {
        // Otherwise, after a failed second view, the next request for this number would return
        // true above without looking for the Record.
        state.second_view_flag = false;
        report_deleted(state);
        return false;
    }
    state.run_program("affiche.exe");
    return true;
}

}  // namespace

bool show_routine(LireState& state) {
    const bool shown = show_request(state);
    // Must follow show_request, which compares against the old value. It is set after a refusal
    // too.
    state.last_shown_number = state.current_number;
    return shown;
}

void show_handler(LireState& state) {
    Canvas& canvas = state.system.screen();
    hide_pointer(state.system);
    const bool usable = show_routine(state);
    question_mark_button(canvas, usable ? Colour::red : Colour::dark_grey);
    panel_label(canvas, jouer_anchor, usable ? Colour::cyan : Colour::dark_grey, jouer_label);
    state.record_open_flag = usable;
    show_pointer(state.system);
}

void calculation_handler(LireState& state) {
    // Returns before the pointer is hidden, so hide and show stay paired.
    if (!state.record_open_flag) {
        return;
    }
    Canvas& canvas = state.system.screen();
    hide_pointer(state.system);
    // The labels are grey while the other program runs and get their usable colours back
    // afterwards.
    panel_label(canvas, retour_anchor, Colour::dark_grey, word_glyph_retour);
    panel_label(canvas, jouer_anchor, Colour::dark_grey, jouer_label);
    question_mark_button(canvas, Colour::dark_grey);

    state.run_program("calcul.exe");

    panel_label(canvas, retour_anchor, Colour::cyan, word_glyph_retour);
    panel_label(canvas, jouer_anchor, Colour::cyan, jouer_label);
    panel_label(canvas, question_mark_anchor, Colour::red, question_mark_glyph);
    show_pointer(state.system);
}

void jouer_command(LireState& state) {
    {
        Traps::Hold hold{state.system.traps()};
        const Choice choice = state.system.check(state.data.choose(state.current_number));
        state.report.tell(choice_text(choice) + "\n");
    }
    state.exit_flag = true;
    // There is no matching show_pointer: the exit flag has just been set, and the pointer stays
    // hidden.
    hide_pointer(state.system);
}

}  // namespace numerix
