#include "text_rows.h"

#include "gfx/cp850.h"

namespace numerix {

void print_at(Canvas& canvas, int row, int column, std::string_view text, Colour colour) {
    canvas.set_colour(colour);
    canvas.text_position(row, column);
    canvas.print(text);
}

void print_centred(Canvas& canvas, int row, std::string_view text, Colour colour) {
    const int length = static_cast<int>(to_cp850(text).size());
    print_at(canvas, row, (text_columns - length) / 2 + 1, text, colour);
}

}  // namespace numerix
