#pragma once
// The bevelled buttons of entry and lire. Both procedures paint the same footprint (columns x+1
// to x+w, rows y+1 to y+h, less the top-right and bottom-left corner pixels) and leave the
// current colour at the ink colour and the last point at the label point, so the label glyph is
// drawn right after.

#include "gfx/canvas.h"

namespace numerix {

// A button's reference corner and size: it covers x+1..x+w and y+1..y+h.
struct ButtonFrame {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where a button's label starts, four rows down when raised and three when sunken:
//   centred:  x - 12 + w/2, around the middle (an odd width rounds the half pixel down)
//   indented: x + 10, a fixed step in from the left edge
enum class LabelRule { centred, indented };

constexpr Point label_point(LabelRule rule, ButtonFrame frame, bool sunken) {
    const int y = frame.y + (sunken ? 3 : 4);
    return {rule == LabelRule::centred ? frame.x - 12 + frame.w / 2 : frame.x + 10, y};
}

struct ButtonLook {
    Colour face = Colour::dark_grey;
    Colour ink = Colour::light_grey;
};

void raised_button(Canvas& canvas, LabelRule rule, ButtonFrame frame, ButtonLook look);
void sunken_button(Canvas& canvas, LabelRule rule, ButtonFrame frame, ButtonLook look);

}  // namespace numerix
