#pragma once
// The built-in 8x16 font of the text grid, indexed by code page 850. It is converted from the
// console font Lat15-VGA16 when the suite is built, so nothing is read at run time.

#include <array>
#include <cstdint>

#include "page.h"

namespace numerix {

// One character cell, row by row from the top; the high bit is the leftmost pixel.
using Glyph = std::array<std::uint8_t, cell_height>;

extern const std::array<Glyph, 256> font_glyphs;

}  // namespace numerix
