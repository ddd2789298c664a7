#include "screen.h"

#include <algorithm>
#include <string>

#include "toolkit/digits.h"
#include "toolkit/glyphs.h"
#include "toolkit/large_digits.h"
#include "toolkit/text_rows.h"
#include "toolkit/value_tile.h"

namespace numerix {

using namespace jeu_screen;

namespace {

constexpr DigitColours white_digits{Colour::white, Colour::dark_grey};
constexpr DigitColours key_digits{Colour::light_grey, Colour::dark_grey};
// The clock's digits leave out the end point that the digit glyphs mark in dark grey (entry's
// keep it): on the clock's black face it is a stray dot beside the seconds.
constexpr DigitColours clock_digits{Colour::white, Colour::black};
constexpr DigitColours last_seconds_digits{Colour::light_red, Colour::black};

// What one place covers: its tile however wide, and the frame of a chosen one. The places sit
// side by side, so clearing one never touches its neighbours.
constexpr Rect place_area(int place) {
    const Point corner = tile_corner(place);
    return {corner.x - 9, corner.y - 3, corner.x + tile_step - 10,
            corner.y + value_tile_height + 2};
}

// A number too wide for a tile gets a wider one, centred on the same place.
int tile_width_for(std::int64_t number) {
    constexpr int widest_on_a_tile = 37;
    return value_tile_width + std::max(0, whole_number_width(number) - widest_on_a_tile);
}

// A wider tile grows about its place's centre, but never so far that its frame (two pixels
// around it) leaves the place's area, which redrawing the place clears: a five-digit tile takes
// the spare pixels on the left, where the area has more room.
Point wide_tile_corner(int place, int width) {
    constexpr int frame_width = 2;
    const int extra = width - value_tile_width;
    const int room_on_the_right =
        place_area(place).right - frame_width - (tile_corner(place).x + value_tile_width - 1);
    return tile_corner(place) - Point{std::max(extra / 2, extra - room_on_the_right), 0};
}

void frame(Canvas& canvas, Rect around, Colour colour) {
    canvas.box(around.grown(1), colour);
    canvas.box(around.grown(2), colour);
}

constexpr Operation operators[] = {Operation::add, Operation::subtract, Operation::multiply,
                                   Operation::divide};
constexpr LabelGlyph operator_icons[] = {plus_glyph, minus_glyph, times_glyph, divide_glyph};

// What a button paints: its frame but the reference row and column.
constexpr Rect button_area(Rect frame) {
    return {frame.left + 1, frame.top + 1, frame.right, frame.bottom};
}

void draw_step_panel(Canvas& canvas) {
    canvas.box(step_panel_outline, Colour::dark_grey);
    canvas.filled_box(step_panel, Colour::black);
    for (int y : step_panel_rules) {
        canvas.line({step_panel_outline.left, y}, {step_panel_outline.right, y}, Colour::dark_grey);
    }
}

void draw_message_box(Canvas& canvas) {
    frame(canvas, message_box, Colour::brown);
    canvas.filled_box(message_box, Colour::black);
}

void draw_word_button(Canvas& canvas, Rect frame, LabelGlyph word) {
    raised_button(canvas, LabelRule::indented, frame, word_look);
    word(canvas);
}

}  // namespace

Rect jeu_screen::place_hit(int place) {
    const Point corner = tile_corner(place);
    return {corner.x, corner.y, corner.x + value_tile_width - 1, corner.y + value_tile_height - 1};
}

void draw_round_screen(Canvas& canvas, int target, const Board& board) {
    canvas.filled_box(jeu_screen::board, Colour::dark_grey);
    canvas.filled_box(side_panel, Colour::dark_grey);
    draw_step_panel(canvas);
    target_display(canvas, target_corner, target);
    for (int place = 0; place < place_count; ++place) {
        draw_place(canvas, place, board.number_at(place), false);
        canvas.plot(tile_corner(place) + key_digit_offset, Colour::dark_grey);
        digit_glyph(canvas, place + 1, key_digits);
    }
    for (int k = 0; k < 4; ++k) {
        raised_button(canvas, LabelRule::indented, operator_frame(k), operator_look);
        draw_operator_label(canvas, k);
    }
    draw_message_box(canvas);
    draw_word_button(canvas, annuler_frame, word_glyph_annuler);
    draw_word_button(canvas, valider_frame, word_glyph_valider);
    draw_indice_button(canvas, indice_look);
    frame(canvas, clock_box, Colour::brown);
}

std::string step_in_panel(const Step& step) {
    std::string text = step_text(step);
    if (static_cast<int>(text.size()) > step_columns) {
        std::erase(text, ' ');
    }
    return text;
}

void draw_place(Canvas& canvas, int place, std::optional<std::int64_t> number, bool chosen) {
    canvas.filled_box(place_area(place), Colour::dark_grey);
    if (!number) {
        return;
    }
    const int width = tile_width_for(*number);
    const Point corner = wide_tile_corner(place, width);
    canvas.plot(corner, Colour::dark_grey);
    value_tile(canvas, width);
    canvas.plot(tile_corner(place) + number_offset, Colour::blue);
    whole_number_glyph(canvas, *number, white_digits);
    if (chosen) {
        frame(canvas, {corner.x, corner.y, corner.x + width - 1, corner.y + value_tile_height - 1},
              Colour::yellow);
    }
}

void draw_operator_label(Canvas& canvas, int k) {
    const Rect at = operator_frame(k);
    canvas.plot(Point{at.left, at.top} + operator_icon_offset, operator_look.face);
    canvas.set_colour(operator_look.ink);
    operator_icons[k](canvas);
}

void draw_indice_label(Canvas& canvas) {
    canvas.text_position(indice_row, indice_column);
    canvas.print("Indice");
}

void draw_indice_button(Canvas& canvas, ButtonLook look) {
    raised_button(canvas, LabelRule::indented, indice_frame, look);
    draw_indice_label(canvas);
}

void mark_operator(Canvas& canvas, std::optional<Operation> chosen) {
    for (int k = 0; k < 4; ++k) {
        frame(canvas, button_area(operator_frame(k)),
              chosen == operators[k] ? Colour::yellow : Colour::dark_grey);
    }
}

void write_steps(Canvas& canvas, const Board& board) {
    const std::string blanks(step_columns, ' ');
    for (std::size_t row = 0; row < step_rows.size(); ++row) {
        canvas.set_colour(Colour::white);
        canvas.text_position(step_rows[row], step_column);
        canvas.print(blanks);
        if (row < board.steps().size()) {
            canvas.text_position(step_rows[row], step_column);
            canvas.print(step_in_panel(board.steps()[row].step).substr(0, step_columns));
        }
    }
}

void show_message(Canvas& canvas, std::string_view text, Colour colour) {
    print_over(canvas, {message_row, message_column, message_columns}, text, colour);
}

int clock_bar_length(std::chrono::nanoseconds left, std::chrono::nanoseconds allowed) {
    const int inside = clock_bar.width() - 2;
    if (allowed.count() <= 0 || left.count() <= 0) {
        return 0;
    }
    const auto length = (left.count() * inside + allowed.count() - 1) / allowed.count();
    return static_cast<int>(std::min<std::int64_t>(inside, length));
}

std::chrono::nanoseconds clock_bar_shortens_at(std::chrono::nanoseconds left,
                                               std::chrono::nanoseconds allowed) {
    const int length = clock_bar_length(left, allowed);
    if (length == 0) {
        return std::chrono::nanoseconds::zero();
    }
    // The most time left at which the length, rounded up, is one pixel less.
    const int inside = clock_bar.width() - 2;
    return std::chrono::nanoseconds{(length - 1) * allowed.count() / inside};
}

void draw_clock(Canvas& canvas, int seconds, int bar_pixels) {
    canvas.filled_box(clock_box, Colour::black);
    const bool last = seconds <= last_seconds;
    const std::string digits = std::to_string(seconds);
    constexpr int glyph_width = 10 * clock_digit_scale;
    constexpr int pitch = glyph_width + 6;
    const int width = static_cast<int>(digits.size()) * pitch - (pitch - glyph_width);
    const int left = (clock_box.left + clock_box.right + 1 - width) / 2;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        large_digit(canvas, digits[i] - '0', {left + static_cast<int>(i) * pitch, clock_digits_top},
                    clock_digit_scale, last ? last_seconds_digits : clock_digits);
    }
    canvas.box(clock_bar, Colour::dark_grey);
    if (bar_pixels > 0) {
        canvas.filled_box({clock_bar.left + 1, clock_bar.top + 1},
                          {clock_bar.left + bar_pixels, clock_bar.bottom - 1},
                          last ? Colour::light_red : Colour::light_green);
    }
}

}  // namespace numerix
