#pragma once
// entry's digit drawings: ten digit glyphs (9x12 pixels, 10 wide for the 4, top-left corner at the
// last point, ending on the bottom-right corner) and number glyph, which composes them into the
// values 0 to 10, 25, 50, 75 and 100.

#include "gfx/canvas.h"

namespace numerix {

struct DigitColours {
    Colour digit = Colour::white;           // every pixel of a digit but its last
    Colour move_pixel = Colour::dark_grey;  // last pixel of 3..9 and 0, and number glyph's moves
};

void digit_glyph(Canvas& canvas, int digit, DigitColours colours);

// Any number from 0 up, on one row from the last point: a value number glyph knows exactly as it
// draws it, any other its digits chained 12 pixels apart up to three digits, 10 apart beyond,
// centred about where number glyph centres its values. A negative number draws nothing.
void whole_number_glyph(Canvas& canvas, long number, DigitColours colours);
// The width in pixels of a number drawn by whole_number_glyph without a layout of its own.
int whole_number_width(long number);

// Draws `number_to_draw` when it is one of 0..10, 25, 50, 75, 100; any other value draws nothing
// and leaves the last point where it was.
void number_glyph(Canvas& canvas, int number_to_draw, DigitColours colours);

}  // namespace numerix
