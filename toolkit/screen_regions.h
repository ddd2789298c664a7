#pragma once
// The regions of the screen that more than one program draws in, each defined here only.

#include "gfx/geometry.h"

namespace numerix {

// The black message panel at the lower right: a save's confirmation, the record count, the
// messages and a solution's steps are printed in it. Its frame is drawn one pixel outside.
constexpr Rect message_panel{457, 266, 619, 420};

// Where a shown record is drawn: the number to reach and the value tiles. It is cleared to dark
// grey before a record is shown for the first time.
constexpr Rect record_area{20, 100, 440, 340};

}  // namespace numerix
