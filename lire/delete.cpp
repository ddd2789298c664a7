/*
 * Removes the current record from the data set, then returns the screen and flags to the state
 * where no record is shown.
 */
#include "lire_state.h"
#include "screen.h"
#include "toolkit/glyphs.h"

namespace numerix {

using namespace lire_screen;

void delete_record(LireState& state) {
    System& system = state.system;
    {
        Traps::Hold hold{system.traps()};
        system.check(state.data.remove(state.current_number));
    }
    Canvas& canvas = system.screen();
    clear_message_panel(canvas);
    canvas.set_colour(Colour::cyan);
    canvas.text_position(22, 61);
    canvas.print("fichier effacé");

    // Until a record is shown again, "Jouer", "?" and J stay disabled; current_number and
    // highest_number keep their values.
    state.record_open_flag = false;
    state.second_view_flag = false;

    canvas.filled_box(left_panel_top, Colour::dark_grey);
    panel_label(canvas, question_mark_anchor, Colour::dark_grey, question_mark_glyph);
    panel_label(canvas, jouer_anchor, Colour::dark_grey, jouer_label);
}

}  // namespace numerix
