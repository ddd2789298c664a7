/*
 * All printing goes through print_at, which sets the colour and the position first; the centring
 * functions only work out a start column, and print_over writes spaces before its text.
 */
#include "text_rows.h"

#include <algorithm>
#include <string>

#include "gfx/cp850.h"

namespace numerix {

void print_at(Canvas& canvas, int row, int column, std::string_view text, Colour colour) {
    canvas.set_colour(colour);
    canvas.text_position(row, column);
    canvas.print(text);
}

void print_centred_in(Canvas& canvas, RowSpan span, std::string_view text, Colour colour) {
    // Counted after conversion to CP850, where a character takes one byte and one column; an
    // accented letter is longer in UTF-8.
    const int length = static_cast<int>(to_cp850(text).size());
    print_at(canvas, span.row, span.first_column + std::max(0, span.columns - length) / 2, text,
             colour);
}

void print_centred(Canvas& canvas, int row, std::string_view text, Colour colour) {
    print_centred_in(canvas, {row, 1, text_columns}, text, colour);
}

void print_over(Canvas& canvas, RowSpan span, std::string_view text, Colour colour) {
    print_at(canvas, span.row, span.first_column,
             std::string(static_cast<std::size_t>(span.columns), ' '), colour);
    print_centred_in(canvas, span, text, colour);
}

}  // namespace numerix
