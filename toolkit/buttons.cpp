#include "buttons.h"

namespace numerix {

namespace {

// The face pixel at the label point and the ink colour left current, so the label follows.
void leave_for_label(Canvas& canvas, Point label, ButtonLook look) {
    canvas.set_colour(look.face);
    canvas.plot(label);
    canvas.set_colour(look.ink);
}

}  // namespace

void raised_button(Canvas& canvas, LabelRule rule, Rect frame, ButtonLook look) {
    const int x = frame.left;
    const int y = frame.top;
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    // Face.
    canvas.filled_box({x + 1, y + 1}, {x + w - 2, y + h - 2}, look.face);
    // Light top and left edge.
    canvas.line({x + 1, y + 1}, {x + 1, y + h - 1}, Colour::light_grey);
    canvas.line({x + 1, y + 1}, {x + w - 1, y + 1}, Colour::light_grey);
    // Black inner right and bottom edge.
    canvas.line({x + w - 1, y + 1}, {x + w - 1, y + h - 1}, Colour::black);
    canvas.line({x + 1, y + h - 1}, {x + w - 1, y + h - 1}, Colour::black);
    // Dark grey outer right and bottom edge.
    canvas.line({x + w, y + 2}, {x + w, y + h}, Colour::dark_grey);
    canvas.line({x + 2, y + h}, {x + w, y + h}, Colour::dark_grey);
    leave_for_label(canvas, label_point(rule, frame, false), look);
}

void sunken_button(Canvas& canvas, LabelRule rule, Rect frame, ButtonLook look) {
    const int x = frame.left;
    const int y = frame.top;
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    // Face, one pixel larger each way than the raised one.
    canvas.filled_box({x + 1, y + 1}, {x + w - 1, y + h - 1}, look.face);
    // Black top and left edge.
    canvas.line({x + 1, y + 1}, {x + 1, y + h - 1}, Colour::black);
    canvas.line({x + 1, y + 1}, {x + w - 1, y + 1}, Colour::black);
    // Light grey outer right and bottom edge.
    canvas.line({x + w, y + 2}, {x + w, y + h}, Colour::light_grey);
    canvas.line({x + 2, y + h}, {x + w, y + h}, Colour::light_grey);
    // Dark grey inner right and bottom edge.
    canvas.line({x + w - 1, y + 2}, {x + w - 1, y + h - 1}, Colour::dark_grey);
    canvas.line({x + 2, y + h - 1}, {x + w - 1, y + h - 1}, Colour::dark_grey);
    leave_for_label(canvas, label_point(rule, frame, true), look);
}

}  // namespace numerix
