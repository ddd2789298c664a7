/*
 * Follows a press on a button from the reading that starts it to the one that ends it. A press
 * inside the hit rectangle draws the button sunken, a loop then reads the mouse until the left
 * button is up, and the raised look comes back last. The caller's `mouse` is shared throughout, so
 * afterwards it holds the release and not the press.
 */
#include "press_tracking.h"

namespace numerix {

namespace {

bool left_down_inside(const MouseState& mouse, const Rect& hit) {
    return is_down(mouse, mouse_button::left) && hit.contains(mouse.position);
}

bool released_inside(const MouseState& mouse, const Rect& hit) {
    return !is_down(mouse, mouse_button::left) && hit.contains(mouse.position);
}

}  // namespace

// Reads at least once, even if the button is already up, and stores the reading in `mouse` before
// handing it on.
void hold_until_release(System& system, MouseState& mouse, std::uint16_t button,
                        const std::function<void(const MouseState&)>& each) {
    do {
        mouse = mouse_status(system);
        if (each) {
            each(mouse);
        }
    } while (is_down(mouse, button));
}

void redraw_tracked_button(System& system, LabelRule rule, const TrackedButton& button,
                           bool sunken) {
    Canvas& canvas = system.screen();
    hide_pointer(system);
    if (sunken) {
        sunken_button(canvas, rule, button.frame, button.sunken_look);
    } else {
        raised_button(canvas, rule, button.frame, button.raised_look);
    }
    // The label starts from the last point the button drawing leaves, so nothing may move that
    // point in between.
    if (button.label) {
        button.label(canvas);
    }
    show_pointer(system);
}

bool press_tracking(System& system, LabelRule rule, MouseState& mouse, const TrackedButton& button,
                    const std::function<void()>& after_reading) {
    if (!left_down_inside(mouse, button.hit_rectangle)) {
        return false;
    }
    redraw_tracked_button(system, rule, button, true);
    // Only the first reading with the left button up decides: inside acts, outside cancels.
    hold_until_release(system, mouse, mouse_button::left, [&](const MouseState& now) {
        if (after_reading) {
            after_reading();
        }
        // True on the last reading at most, as the loop ends once the left button is up; the extra
        // condition sees whatever `after_reading` has just changed.
        if (released_inside(now, button.hit_rectangle) &&
            (!button.extra_condition || button.extra_condition()) && button.action) {
            button.action();
        }
    });
    redraw_tracked_button(system, rule, button, false);
    return true;
}

}  // namespace numerix
