#pragma once
// Words on the text grid, as the suite's later screens place them: at a row and column in one
// colour, or centred on a row or on a part of one.

#include <string_view>

#include "gfx/canvas.h"

namespace numerix {

// `columns` columns of text row `row`, from `first_column` on.
struct RowSpan {
    int row;
    int first_column;
    int columns;
};

void print_at(Canvas& canvas, int row, int column, std::string_view text, Colour colour);
// Centred in the span, half a column to the left when what is left over is odd; text longer
// than the span starts at its first column.
void print_centred_in(Canvas& canvas, RowSpan span, std::string_view text, Colour colour);
// Centred on the 80 columns.
void print_centred(Canvas& canvas, int row, std::string_view text, Colour colour);
// The span blanked, then `text` centred in it: a message in the place of the one before.
void print_over(Canvas& canvas, RowSpan span, std::string_view text, Colour colour);

}  // namespace numerix
