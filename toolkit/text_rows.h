#pragma once
// Words on the text grid, as the suite's later screens place them: at a row and column in one
// colour, or centred on a row.

#include <string_view>

#include "gfx/canvas.h"

namespace numerix {

void print_at(Canvas& canvas, int row, int column, std::string_view text, Colour colour);
// Centred on the 80 columns, half a column to the left when the text's length is odd.
void print_centred(Canvas& canvas, int row, std::string_view text, Colour colour);

}  // namespace numerix
