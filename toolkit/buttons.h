#pragma once
// The bevelled buttons of entry and lire. Both procedures paint the same footprint (columns x+1
// to x+w, rows y+1 to y+h, less the top-right and bottom-left corner pixels) and leave the
// current colour at the ink colour and the last point at the label point, so the label glyph is
// drawn right after.

#include "platform/canvas.h"

namespace numerix {

// Where the label starts: entry centres its labels, lire indents them.
//   entry: raised (x - 12 + w/2, y + 4), sunken (x - 12 + w/2, y + 3)
//   lire:  raised (x + 10, y + 4),       sunken (x + 10, y + 3)
enum class LabelRule { entry, lire };

// A button's reference corner and size: it covers x+1..x+w and y+1..y+h.
struct ButtonFrame {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct ButtonLook {
    Colour face = Colour::dark_grey;
    Colour ink = Colour::light_grey;
};

Point label_point(LabelRule rule, ButtonFrame frame, bool sunken);

void raised_button(Canvas& canvas, LabelRule rule, ButtonFrame frame, ButtonLook look);
void sunken_button(Canvas& canvas, LabelRule rule, ButtonFrame frame, ButtonLook look);

}  // namespace numerix
