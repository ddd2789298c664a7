#pragma once
// lire's eight buttons in one table: where each one is, how the start-up screen draws it, and
// how the polling loop tracks it and what it does. The start-up screen and the polling loop both
// walk it.

#include <span>

#include "lire_state.h"
#include "screen.h"

namespace numerix {

struct LireButton;
using Command = void (*)(LireState&, const LireButton&);
using Condition = bool (*)(const LireState&);

struct LireButton {
    ButtonFrame frame;
    // The start-up screen: raised in this look, with this label. "Jouer" has none yet: the
    // browser restart draws it.
    ButtonLook start_up_look;
    LabelGlyph start_up_label;
    // The polling loop. A null condition always holds.
    Condition enabling_condition;
    Condition extra_condition;  // checked at the release
    ButtonLook sunken_look;
    ButtonLook raised_look;
    LabelGlyph label;
    Command command;
    bool auto_repeat;  // steps while held instead of acting at the release
};

// In the order the polling loop tries them on every pass.
std::span<const LireButton> lire_buttons();

}  // namespace numerix
