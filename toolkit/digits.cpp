#include "digits.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "glyphs.h"
#include "pixel_path.h"

namespace numerix {

namespace {

// Nine columns by twelve rows (the 4 ten), from the top-left corner to the bottom-right one. No
// digit plots its start: in a chain of digits that pixel is the move's.
constexpr std::array<PixelPath, 10> digit_paths{
    glyph_path<R"(
s..###...
.##...##.
##.....##
##.....##
##.....##
##.....##
##.....##
##.....##
##.....##
##.....##
.##...##.
...###..E)">,
    glyph_path<R"(
s....##..
...####..
.##..##..
##...##..
.....##..
.....##..
.....##..
.....##..
.....##..
.....##..
.....##..
...#####E)">,
    glyph_path<R"(
s.#####..
.##...##.
##.....##
.......##
......##.
.....##..
....##...
...##....
..##.....
.##......
##.......
########E)">,
    glyph_path<R"(
s#######.
##.....##
.......##
.......##
......##.
...####..
......##.
.......##
.......##
##.....##
.##...##.
..#####.E)">,
    glyph_path<R"(
s.....##..
.....###..
....####..
...##.##..
..##..##..
.##...##..
##....##..
##########
......##..
......##..
......##..
......##.E)">,
    glyph_path<R"(
s########
##.......
##.......
##.......
#######..
......##.
.......##
.......##
.......##
##.....##
.##...##.
..#####.E)">,
    glyph_path<R"(
s..#####.
..##...##
.##......
##.......
##.####..
###...##.
##.....##
##.....##
##.....##
##.....##
.##...##.
..#####.E)">,
    glyph_path<R"(
s########
##.....##
......##.
......##.
.....##..
.....##..
....##...
....##...
...##....
...##....
...##....
...##...E)">,
    glyph_path<R"(
s.#####..
.##...##.
##.....##
##.....##
.##...##.
..#####..
.##...##.
##.....##
##.....##
##.....##
.##...##.
..#####.E)">,
    glyph_path<R"(
s.#####..
.##...##.
##.....##
##.....##
##.....##
.##...###
..####.##
.......##
.......##
......##.
.##..##..
..###...E)">,
};

// The 1 and the 2 end on a pixel of their own shape; the others on a corner outside it.
constexpr bool ends_in_move_colour(int digit) {
    return digit != 1 && digit != 2;
}

// A value drawn from digits: each digit's start relative to the glyph's start point, all on one
// row.
struct DigitLayout {
    int value;
    std::string_view digits;
    std::array<int, 3> columns;
};

// number glyph: a single digit at the current point, longer values first move left.
constexpr std::array<DigitLayout, 15> number_layouts{{
    {0, "0", {0}},
    {1, "1", {0}},
    {2, "2", {0}},
    {3, "3", {0}},
    {4, "4", {0}},
    {5, "5", {0}},
    {6, "6", {0}},
    {7, "7", {0}},
    {8, "8", {0}},
    {9, "9", {0}},
    {10, "10", {-5, 7}},
    {25, "25", {-5, 7}},
    {50, "50", {-5, 9}},
    {75, "75", {-5, 6}},
    {100, "100", {-11, 0, 13}},
}};

// label glyph: the labels of entry's buttons, two rows below the label point.
constexpr int label_row = 2;
constexpr std::array<DigitLayout, 15> label_layouts{{
    {0, "0", {8}},
    {1, "1", {8}},
    {2, "2", {8}},
    {3, "3", {8}},
    {4, "4", {8}},
    {5, "5", {8}},
    {6, "6", {8}},
    {7, "7", {8}},
    {8, "8", {8}},
    {9, "9", {8}},
    {10, "10", {2, 14}},
    {25, "25", {3, 15}},
    {50, "50", {2, 15}},
    {75, "75", {2, 13}},
    {100, "100", {-5, 8, 21}},
}};

const DigitLayout* find_layout(std::span<const DigitLayout> layouts, int value) {
    for (const DigitLayout& layout : layouts) {
        if (layout.value == value) {
            return &layout;
        }
    }
    return nullptr;
}

// Moves to each digit's start with one step plotted in `move_colour` and draws the digit there.
void chain_digits(Canvas& canvas, std::string_view digits, std::span<const int> columns, int row,
                  Colour move_colour, DigitColours colours) {
    Point at{};  // relative to the glyph's start
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i] - '0';
        const Point start{columns[i], row};
        // A digit that starts at the current point needs no move.
        if (start != at) {
            canvas.plot_step(start.x - at.x, start.y - at.y, move_colour);
        }
        digit_glyph(canvas, digit, colours);
        at = start + digit_paths[static_cast<std::size_t>(digit)].end;
    }
}

void chain_digits(Canvas& canvas, const DigitLayout& layout, int row, Colour move_colour,
                  DigitColours colours) {
    chain_digits(canvas, layout.digits, layout.columns, row, move_colour, colours);
}

// Numbers without a layout of their own: their digits this far apart, as close as the 4 (ten
// pixels wide) allows beyond three digits, and the whole centred where the layouts centre theirs.
constexpr int spaced_digit_pitch = 12;
constexpr int close_digit_pitch = 10;
constexpr int digit_width = 9;

int digit_pitch(std::size_t digit_count) {
    return digit_count <= 3 ? spaced_digit_pitch : close_digit_pitch;
}

int whole_number_width_of(std::size_t digit_count) {
    return static_cast<int>(digit_count - 1) * digit_pitch(digit_count) + digit_width;
}

int first_digit_column(std::size_t digit_count) {
    return digit_count == 1 ? 0 : 5 - whole_number_width_of(digit_count) / 2;
}

}  // namespace

void digit_glyph(Canvas& canvas, int digit, DigitColours colours) {
    const PixelPath& path = digit_paths.at(static_cast<std::size_t>(digit));
    canvas.set_colour(colours.digit);
    for (const PixelStep& step : path.steps.first(path.steps.size() - 1)) {
        canvas.plot_step(step.dx, step.dy);
    }
    if (ends_in_move_colour(digit)) {
        canvas.set_colour(colours.move_pixel);
    }
    canvas.plot_step(path.steps.back().dx, path.steps.back().dy);
}

int whole_number_width(long number) {
    return whole_number_width_of(std::to_string(number).size());
}

void whole_number_glyph(Canvas& canvas, long number, DigitColours colours) {
    if (number < 0) {
        return;
    }
    if (const DigitLayout* layout = find_layout(number_layouts, static_cast<int>(number));
        layout != nullptr && layout->value == number) {
        chain_digits(canvas, *layout, 0, colours.move_pixel, colours);
        return;
    }
    const std::string digits = std::to_string(number);
    std::vector<int> columns;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        columns.push_back(first_digit_column(digits.size()) +
                          static_cast<int>(i) * digit_pitch(digits.size()));
    }
    chain_digits(canvas, digits, columns, 0, colours.move_pixel, colours);
}

void number_glyph(Canvas& canvas, int number_to_draw, DigitColours colours) {
    if (const DigitLayout* layout = find_layout(number_layouts, number_to_draw)) {
        chain_digits(canvas, *layout, 0, colours.move_pixel, colours);
    }
}

// Declared with the other glyphs: the labels are numbers drawn from the digits.
void label_glyph(Canvas& canvas, int value, DigitColours colours) {
    if (const DigitLayout* layout = find_layout(label_layouts, value)) {
        chain_digits(canvas, *layout, label_row, Colour::dark_grey, colours);
    }
}

}  // namespace numerix
