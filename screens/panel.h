#pragma once
// The arrow triangles of the window frame screen.

#include "gfx/canvas.h"

namespace numerix {

// Solid triangles of nine rows 1, 3, 5, 7, 9, 7, 5, 3, 1 pixels wide, in colour 7, which they
// set themselves and leave current. Drawn from the last point p: the right-pointing one has its
// vertical side at x p.x - 1 and its point at (p.x + 7, p.y + 3); the left-pointing one is its
// mirror image, vertical side at x p.x + 8 and point at (p.x, p.y + 3). Both span rows p.y - 1
// to p.y + 7.
void right_pointing_triangle(Canvas& canvas);
void left_pointing_triangle(Canvas& canvas);

}  // namespace numerix
