#pragma once
// Press tracking, the one way the programs handle a button: while the left button is down over
// its hit rectangle the button is drawn sunken; a release inside the rectangle (with the extra
// condition true) runs its action once, while the button is still drawn sunken; then it is drawn
// raised again. Dragging out before the release cancels, dragging back in restores.

#include <functional>

#include "button_table.h"
#include "buttons.h"
#include "gfx/geometry.h"
#include "mouse.h"
#include "runtime/system.h"

namespace numerix {

struct TrackedButton {
    Rect frame;
    ButtonLook sunken_look;
    ButtonLook raised_look;
    Rect hit_rectangle;                     // inclusive
    std::function<void(Canvas&)> label;     // drawn from the label point after each redraw
    std::function<bool()> extra_condition;  // checked at the release; empty means none
    std::function<void()> action;
};

// Reads the mouse until `button` (mouse_button::left or mouse_button::right) is up, handing every
// reading to `each` (the last one with the button up) and leaving it in `mouse`.
void hold_until_release(System& system, MouseState& mouse, std::uint16_t button,
                        const std::function<void(const MouseState&)>& each = {});

// Redraws the button in one state with its label, the pointer hidden meanwhile: the one redraw
// sequence of press tracking, also used by lire's auto-repeating arrows.
void redraw_tracked_button(System& system, LabelRule rule, const TrackedButton& button,
                           bool sunken);

// Applies press tracking to one button with the reading the loop holds. When it tracks a press it
// reads the mouse until the left button is up and leaves that last reading in `mouse`, calling
// `after_reading` after every reading, before the release is looked at (a program carries out
// there what its keys asked for meanwhile). Returns whether it tracked a press.
bool press_tracking(System& system, LabelRule rule, MouseState& mouse, const TrackedButton& button,
                    const std::function<void()>& after_reading = {});

// A row of a button table as press tracking takes it; `give` receives the row's command at an
// accepted release.
template <typename State, typename Command, typename Give>
TrackedButton tracked_button(const Button<State, Command>& button, const State& state, Give give) {
    TrackedButton tracked{.frame = button.frame,
                          .sunken_look = button.sunken_look,
                          .raised_look = button.raised_look,
                          .hit_rectangle = button.hit_rectangle,
                          .label = {},
                          .extra_condition = {},
                          .action = [give, &button] { give(button.command); }};
    if (button.label != nullptr) {
        tracked.label = button.label;
    }
    if (button.extra_condition != nullptr) {
        tracked.extra_condition = [&button, &state] { return button.accepts_release(state); };
    }
    return tracked;
}

}  // namespace numerix
