#pragma once
// The bevelled buttons of entry and lire. Both procedures paint the same footprint (columns x+1
// to x+w, rows y+1 to y+h, less the top-right and bottom-left corner pixels) and leave the
// current colour at the ink colour and the last point at the label point, so the label glyph is
// drawn right after.

#include "gfx/canvas.h"

namespace numerix {

// A button's frame is the Rect from its reference corner (x, y) to (x + w, y + h): the button
// paints columns left + 1 to right and rows top + 1 to bottom, never the reference row and column.
constexpr Rect button_frame(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}

// Strictly inside the frame: where the pointer is on a button whose outline does not count.
constexpr Rect inside_outline(Rect frame) {
    return frame.grown(-1);
}

// Where a button's label starts, four rows down when raised and three when sunken:
//   centred:  x - 12 + w/2, around the middle (an odd width rounds the half pixel down)
//   indented: x + 10, a fixed step in from the left edge
enum class LabelRule { centred, indented };

constexpr Point label_point(LabelRule rule, Rect frame, bool sunken) {
    const int y = frame.top + (sunken ? 3 : 4);
    const int half_width = (frame.right - frame.left) / 2;
    return {rule == LabelRule::centred ? frame.left - 12 + half_width : frame.left + 10, y};
}

struct ButtonLook {
    Colour face = Colour::dark_grey;
    Colour ink = Colour::light_grey;
};

void raised_button(Canvas& canvas, LabelRule rule, Rect frame, ButtonLook look);
void sunken_button(Canvas& canvas, LabelRule rule, Rect frame, ButtonLook look);

}  // namespace numerix
