#pragma once
// The four presentation programs. Each draws its picture in one pass and returns at once; the
// picture stays on the display for whatever runs next.

#include "runtime/system.h"

namespace numerix {

// The title NUMERIX: a dark grey shadow, then the red face 3 pixels right of and 6 above it.
void splash(System& system);
// A red window frame with an hourglass in it and three button pictures under its lower edge.
void panel(System& system);
// A blue bar with rounded ends and a grey face, and an empty box cut into five rows.
void arcs(System& system);
// A red bar and fan swept into view line by line, then swept over in dark grey.
void wipe(System& system);

}  // namespace numerix
