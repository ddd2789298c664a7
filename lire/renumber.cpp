#include "lire_state.h"
#include "screen.h"

namespace numerix {

using namespace lire_screen;

void renumber(LireState& state) {
    System& system = state.system;
    {
        Traps::Hold hold{system.traps()};
        system.check(state.data.renumber());
    }
    Canvas& canvas = system.screen();
    canvas.filled_box(left_panel_top, Colour::dark_grey);
    canvas.box(message_outline, Colour::dark_grey);
    clear_message_panel(canvas);
    question_mark_button(canvas, Colour::dark_grey);

    state.record_open_flag = false;
    // The next show of any number is a first showing.
    state.last_shown_number = 0;
    state.restart_flag = true;
}

}  // namespace numerix
