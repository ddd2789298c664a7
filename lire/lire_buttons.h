#pragma once
// lire's eight buttons in one table: where each one is, how the start-up screen draws it, and
// how the polling loop tracks it and what it does. The start-up screen and the polling loop both
// walk it.

#include <span>

#include "lire_state.h"
#include "screen.h"

namespace numerix {

// A row of the polling loop's table, and how the start-up screen draws it: raised in this look,
// with this label. "Jouer" has none yet: the browser restart draws it.
struct LireButton : Button<LireState, LireCommand> {
    ButtonLook start_up_look;
    LabelGlyph start_up_label;
};

// In the order the polling loop tries them on every pass.
std::span<const LireButton> lire_buttons();

}  // namespace numerix
