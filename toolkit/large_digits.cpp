/*
 * Enlarges the small digit glyphs by drawing them on a scratch page, reading them back and
 * painting one square for each pixel found. The target display lays down its face, outline and
 * dividers first and then puts three such digits on top, since a digit paints only its own pixels
 * and leaves the ground between them alone.
 */
#include "large_digits.h"

#include <memory>

namespace numerix {

namespace {

constexpr int glyph_columns = 10;  // the 4 is ten wide, the others nine
constexpr int glyph_rows = 12;
constexpr Point target_digit_offset{6, 6};
constexpr DigitColours white_digits{Colour::white, Colour::dark_grey};

}  // namespace

// The glyph is drawn on a scratch page and copied up pixel for pixel, so it keeps exactly the
// shape and colours of the small one.
void large_digit(Canvas& canvas, int digit, Point corner, int scale, DigitColours colours) {
    auto scratch_page = std::make_unique<PageMemory>();
    Canvas scratch(*scratch_page);
    constexpr Point origin{1, 1};
    // The glyph is drawn from the last point, so this plot fixes where it lands; the loops below
    // read back from the same origin.
    scratch.plot(origin, Colour::black);
    digit_glyph(scratch, digit, colours);
    for (int y = 0; y < glyph_rows; ++y) {
        for (int x = 0; x < glyph_columns; ++x) {
            const std::uint8_t pixel = scratch_page->at(origin + Point{x, y});
            // Index 0 counts as unpainted: the canvas keeps what it had there.
            if (pixel != 0) {
                // At scale 4, glyph pixel (2, 3) covers (8, 12) to (11, 15) from the corner; the
                // box includes both its corners, hence scale - 1.
                const Point p = corner + Point{x * scale, y * scale};
                canvas.filled_box(p, p + Point{scale - 1, scale - 1}, static_cast<Colour>(pixel));
            }
        }
    }
}

void target_display(Canvas& canvas, Point corner, int target) {
    // A digit takes up to 40 x 48 pixels; offset by 6 it ends at column 45 and row 53, short of
    // the next divider at column 48.
    static_assert(target_digit_scale * glyph_columns < target_cell_width &&
                  target_digit_scale * glyph_rows < target_cell_height);
    const Rect area = target_display_area(corner);
    const Point far_corner{area.right, area.bottom};
    canvas.filled_box(corner, far_corner, Colour::black);
    canvas.box(corner, far_corner, Colour::brown);
    for (int cell = 1; cell < 3; ++cell) {
        const int x = corner.x + cell * target_cell_width;
        canvas.line({x, corner.y}, {x, far_corner.y}, Colour::brown);
    }
    // Holds for 0 to 999: 75 gives 0, 7, 5, its leading zero drawn too.
    const int digits[3] = {target / 100, target / 10 % 10, target % 10};
    for (int cell = 0; cell < 3; ++cell) {
        large_digit(canvas, digits[cell],
                    corner + Point{cell * target_cell_width, 0} + target_digit_offset,
                    target_digit_scale, white_digits);
    }
}

}  // namespace numerix
