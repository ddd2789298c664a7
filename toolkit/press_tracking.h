#pragma once
// Press tracking, the one way both programs handle a button: while the left button is down over
// its hit rectangle the button is drawn sunken; a release inside the rectangle (with the extra
// condition true) runs its action once, while the button is still drawn sunken; then it is drawn
// raised again. Dragging out before the release cancels, dragging back in restores.

#include <functional>

#include "buttons.h"
#include "gfx/geometry.h"
#include "mouse.h"
#include "runtime/system.h"

namespace numerix {

struct TrackedButton {
    ButtonFrame frame;
    ButtonLook sunken_look;
    ButtonLook raised_look;
    Rect hit;                               // inclusive
    std::function<void(Canvas&)> label;     // drawn from the label point after each redraw
    std::function<bool()> extra_condition;  // checked at the release; empty means none
    std::function<void()> action;
};

// Redraws the button in one state with its label, the pointer hidden meanwhile: the one redraw
// sequence of press tracking, also used by lire's auto-repeating arrows.
void redraw_tracked_button(System& system, LabelRule rule, const TrackedButton& button,
                           bool sunken);

// Applies press tracking to one button with the reading the loop holds. When it tracks a press it
// reads the mouse until the left button is up and leaves that last reading in `mouse`. Returns
// whether it tracked a press.
bool press_tracking(System& system, LabelRule rule, MouseReading& mouse,
                    const TrackedButton& button);

}  // namespace numerix
