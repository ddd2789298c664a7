#pragma once
// entry's digit glyphs enlarged, every pixel a square: the number to reach as "affiche.exe" and
// jeu show it, in three cells of a black display outlined in brown, and jeu's clock.

#include "digits.h"
#include "gfx/canvas.h"

namespace numerix {

// The digit glyph drawn with its top-left pixel square at `corner`, each pixel a square of
// `scale` x `scale` in the colour the glyph gives it (the move pixel included). The last point
// is left on the corner of the last square painted.
void large_digit(Canvas& canvas, int digit, Point corner, int scale, DigitColours colours);

// The target display: three cells of 48 x 60 pixels side by side from `corner`, a black face,
// a brown outline and brown lines between the cells, the digits at scale 4 in white.
constexpr int target_digit_scale = 4;
constexpr int target_cell_width = 48;
constexpr int target_cell_height = 60;
constexpr Rect target_display_area(Point corner) {
    return {corner.x, corner.y, corner.x + 3 * target_cell_width, corner.y + target_cell_height};
}
void target_display(Canvas& canvas, Point corner, int target);

}  // namespace numerix
