#pragma once
// One row of a program's button table: where the button is, how it looks pressed and released,
// its label, when it takes part, and the command it gives. A program's polling loop walks its
// table in order and tracks each button with press_tracking (press_tracking.h); the start-up
// screen walks the same table to draw the buttons.

#include "buttons.h"
#include "gfx/geometry.h"

namespace numerix {

using LabelGlyph = void (*)(Canvas&);

template <typename State, typename Command>
struct Button {
    using Condition = bool (*)(const State&);

    Rect frame;          // reference corner to far corner, as button_frame makes it
    Rect hit_rectangle;  // inclusive: where the left button acts
    ButtonLook sunken_look;
    ButtonLook raised_look;
    LabelGlyph label = nullptr;  // drawn from the label point after each redraw; null for none
    // The loop skips the button while this is false; null always holds.
    Condition enabling_condition = nullptr;
    // Checked at the release: false redraws the button raised and gives no command.
    Condition extra_condition = nullptr;
    Command command{};
    bool auto_repeat = false;  // gives its command while held instead of at the release

    bool enabled(const State& state) const {
        return enabling_condition == nullptr || enabling_condition(state);
    }
    bool accepts_release(const State& state) const {
        return extra_condition == nullptr || extra_condition(state);
    }
};

}  // namespace numerix
