#pragma once
// The value tile: a small blue plaque, 44x25 pixels with rounded ends, light top-left edge and
// black shadow, its top-left corner at the last point. entry shows each chosen value on one;
// "affiche.exe" shows a draw's values the same way, and jeu the numbers of its places.

#include "gfx/canvas.h"

namespace numerix {

constexpr int value_tile_width = 44;
constexpr int value_tile_height = 25;

void value_tile(Canvas& canvas);
// The same plaque made `width` pixels wide (at least value_tile_width) for a wider number: its
// middle column repeated, its two ends as they are.
void value_tile(Canvas& canvas, int width);

}  // namespace numerix
