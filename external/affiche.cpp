/*
 * Shows a handed-over draw in two forms: a picture with the target in large digits above a row of
 * value tiles, and the same numbers as text in the message panel. affiche fetches the draw before
 * it touches the screen, then draws the picture and the text. The glyph and tile functions take no
 * position: they start from the point last plotted, so a plot comes right before each of them.
 */
#include "affiche.h"

#include <memory>
#include <string>

#include "message_panel.h"
#include "toolkit/digits.h"
#include "toolkit/value_tile.h"

namespace numerix {

namespace {

// The target's three cells: a black display outlined in brown, like entry's digit display but
// four times as large, the digits entry draws scaled up pixel for pixel.
constexpr int digit_scale = 4;
// A digit of 10 by 12 pixels becomes 40 by 48, which with the offset of 6 fills 6 to 45 across and
// 6 to 53 down, clear of the brown lines.
constexpr int target_cell_width = 48;
constexpr int target_cell_height = 60;
constexpr Point target_corner{158, 130};
constexpr Point digit_offset{6, 6};

// The six tiles in one row under the target; each number sits on its tile as in entry's slots.
constexpr Point first_tile{58, 250};
// Six tiles start at x = 58, 118, 178, 238, 298 and 358.
constexpr int tile_step = 60;
constexpr Point number_offset{17, 6};

constexpr DigitColours white_digits{Colour::white, Colour::dark_grey};

// entry's digit glyph, drawn on a scratch page and copied up, every pixel a square.
void large_digit(Canvas& canvas, int digit, Point corner) {
    // Keeps the scaled digit smaller than its cell when one of the sizes is changed.
    static_assert(digit_scale * 10 < target_cell_width && digit_scale * 12 < target_cell_height);
    auto scratch_page = std::make_unique<PageMemory>();
    Canvas scratch(*scratch_page);
    constexpr Point origin{1, 1};
    // Sets the point from which digit_glyph draws. Black is index 0, which the copy below skips,
    // so the plot itself leaves no square.
    scratch.plot(origin, Colour::black);
    digit_glyph(scratch, digit, white_digits);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x) {
            const std::uint8_t pixel = scratch_page->at(origin + Point{x, y});
            // Pixels at 0 are left out, so the black of the display shows through. The box
            // includes both corners, hence the 1 taken off: pixel (2, 3) fills 8 to 11 across and
            // 12 to 15 down.
            if (pixel != 0) {
                const Point p = corner + Point{x * digit_scale, y * digit_scale};
                canvas.filled_box(p, p + Point{digit_scale - 1, digit_scale - 1},
                                  static_cast<Colour>(pixel));
            }
        }
    }
}

void draw_target(Canvas& canvas, int target) {
    const Point far_corner = target_corner + Point{3 * target_cell_width, target_cell_height};
    // The fill comes first, since it would cover the outline and digits. The display runs from
    // (158, 130) to (302, 190), with dividers at x = 206 and 254.
    canvas.filled_box(target_corner, far_corner, Colour::black);
    canvas.box(target_corner, far_corner, Colour::brown);
    for (int cell = 1; cell < 3; ++cell) {
        const int x = target_corner.x + cell * target_cell_width;
        canvas.line({x, target_corner.y}, {x, far_corner.y}, Colour::brown);
    }
    // 307 gives 3, 0, 7 and 42 gives 0, 4, 2. The target must lie in 0 to 999, or the first entry
    // is not a single digit.
    const int digits[3] = {target / 100, target / 10 % 10, target % 10};
    for (int cell = 0; cell < 3; ++cell) {
        large_digit(canvas, digits[cell],
                    target_corner + Point{cell * target_cell_width, 0} + digit_offset);
    }
}

void draw_values(Canvas& canvas, const std::vector<int>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        const Point tile = first_tile + Point{static_cast<int>(k) * tile_step, 0};
        canvas.plot(tile, Colour::dark_grey);
        value_tile(canvas);
        // Moves the drawing point again, from the tile's corner to the place of the number on it.
        canvas.plot(tile + number_offset, Colour::blue);
        number_glyph(canvas, values[k], white_digits);
    }
}

// Pads with zeros on the left: 7 becomes "007". The min keeps the unsigned subtraction from
// wrapping, so a longer number is returned whole.
std::string three_digits(int target) {
    std::string text = std::to_string(target);
    return std::string(3 - std::min<std::size_t>(3, text.size()), '0') + text;
}

// A number right-aligned in four columns.
std::string in_four_columns(int value) {
    std::string text = std::to_string(value);
    return std::string(4 - std::min<std::size_t>(4, text.size()), ' ') + text;
}

}  // namespace

void draw_record_picture(Canvas& canvas, const Draw& draw) {
    // Text positions count from 1 and pixels from 0. This clears the place where calcul writes
    // "approché" when the panel is full, so the word does not stay beside a new draw.
    const Point note{(record_area_note_column - 1) * cell_width,
                     (record_area_note_row - 1) * cell_height};
    canvas.filled_box(note,
                      note + Point{record_area_note_columns * cell_width - 1, cell_height - 1},
                      Colour::dark_grey);
    draw_target(canvas, draw.target);
    draw_values(canvas, draw.values);
}

void write_draw_in_panel(Canvas& canvas, const Draw& draw) {
    clear_panel_rows(canvas);
    print_in_panel(canvas, 0, 60, "Nombre", Colour::cyan);
    print_in_panel(canvas, 0, 70, three_digits(draw.target), Colour::white);
    print_in_panel(canvas, 1, 60, "Valeurs", Colour::cyan);
    for (std::size_t row = 0; row < 2; ++row) {
        std::string line;
        // Row 0 takes values 0 to 2 and row 1 values 3 to 5; the min shortens or empties a row
        // when there are fewer. 25, 100, 3 gives "  25 100   3".
        for (std::size_t i = row * 3; i < std::min(draw.values.size(), row * 3 + 3); ++i) {
            line += in_four_columns(draw.values[i]);
        }
        print_in_panel(canvas, 2 + static_cast<int>(row), 61, line, Colour::white);
    }
}

void affiche(System& system, const std::filesystem::path& folder) {
    const Draw draw = handed_draw_or_stop(system, "affiche.exe", folder);
    Canvas& canvas = system.screen();
    draw_record_picture(canvas, draw);
    write_draw_in_panel(canvas, draw);
}

}  // namespace numerix
