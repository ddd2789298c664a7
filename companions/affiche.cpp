/*
 * Shows one handed-over puzzle in two forms on the same canvas: a picture with large target digits
 * above a row of tiles, and plain text in the message panel. The puzzle is obtained first, and a
 * failure there stops the program before anything is drawn. Picture and text each clear the rows
 * they depend on, so an earlier answer does not show through.
 */
#include "affiche.h"

#include <string>

#include "message_panel.h"
#include "toolkit/digits.h"
#include "toolkit/large_digits.h"
#include "toolkit/value_tile.h"

namespace numerix {

namespace {

// The target's three cells, a black display outlined in brown like entry's digit display but
// four times as large.
constexpr Point target_corner{158, 130};

// The six tiles in one row under the target; each number sits on its tile as in entry's slots.
constexpr Point first_tile{58, 250};
// Six tiles start at x 58, 118, 178, 238, 298 and 358.
constexpr int tile_step = 60;
constexpr Point number_offset{17, 6};

constexpr DigitColours white_digits{Colour::white, Colour::dark_grey};

void draw_values(Canvas& canvas, const std::vector<int>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        const Point tile = first_tile + Point{static_cast<int>(k) * tile_step, 0};
        // The tile and the number are drawn without being given a position, so each relies on the
        // plot just before it. The number comes second, or the tile would cover it.
        canvas.plot(tile, Colour::dark_grey);
        value_tile(canvas);
        canvas.plot(tile + number_offset, Colour::blue);
        number_glyph(canvas, values[k], white_digits);
    }
}

std::string three_digits(int target) {
    std::string text = std::to_string(target);
    // The min keeps the unsigned subtraction from wrapping round on longer text: 7 gives "007",
    // 1000 stays "1000".
    return std::string(3 - std::min<std::size_t>(3, text.size()), '0') + text;
}

// A number right-aligned in four columns.
std::string in_four_columns(int value) {
    std::string text = std::to_string(value);
    return std::string(4 - std::min<std::size_t>(4, text.size()), ' ') + text;
}

}  // namespace

void draw_record_picture(Canvas& canvas, const Puzzle& puzzle) {
    // Clears the row where calcul may have put "approché" for an earlier draw. Text positions
    // count from 1 and pixels from 0, hence the subtractions.
    const Point note{(record_area_note_column - 1) * cell_width,
                     (record_area_note_row - 1) * cell_height};
    canvas.filled_box(note,
                      note + Point{record_area_note_columns * cell_width - 1, cell_height - 1},
                      Colour::dark_grey);
    target_display(canvas, target_corner, puzzle.target);
    draw_values(canvas, puzzle.values);
}

void write_puzzle_in_panel(Canvas& canvas, const Puzzle& puzzle) {
    clear_panel_rows(canvas);
    print_in_panel(canvas, 0, 60, "Nombre", Colour::cyan);
    print_in_panel(canvas, 0, 70, three_digits(puzzle.target), Colour::white);
    print_in_panel(canvas, 1, 60, "Valeurs", Colour::cyan);
    for (std::size_t row = 0; row < 2; ++row) {
        std::string line;
        // Row 0 takes values 0 to 2 and row 1 takes 3 to 5; the min stops a shorter list at its
        // end.
        for (std::size_t i = row * 3; i < std::min(puzzle.values.size(), row * 3 + 3); ++i) {
            line += in_four_columns(puzzle.values[i]);
        }
        print_in_panel(canvas, 2 + static_cast<int>(row), 61, line, Colour::white);
    }
}

void affiche(System& system, const std::filesystem::path& folder) {
    const Puzzle puzzle = handed_puzzle_or_stop(system, "affiche.exe", folder);
    Canvas& canvas = system.screen();
    draw_record_picture(canvas, puzzle);
    write_puzzle_in_panel(canvas, puzzle);
}

}  // namespace numerix
