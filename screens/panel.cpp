#include "panel.h"

#include <array>
#include <string_view>

#include "screens.h"

namespace numerix {
namespace {

constexpr std::array<int, 9> triangle_row_widths = {1, 3, 5, 7, 9, 7, 5, 3, 1};

// `direction` 1 points right from a vertical side at x p.x - 1, -1 points left from one at
// x p.x + 8.
void pointing_triangle(Canvas& canvas, int direction) {
    const Point from = canvas.last_point();
    const int side_x = direction > 0 ? from.x - 1 : from.x + 8;
    canvas.set_colour(Colour::light_grey);
    int y = from.y - 1;
    for (const int width : triangle_row_widths) {
        canvas.line({side_x, y}, {side_x + direction * (width - 1), y});
        ++y;
    }
}

// The glass and the sand between the bars and posts, from the top bar's lower row (y - 20) down
// to the bottom bar's upper row (y - 2), relative to the lower-left corner: 'F' frame, 'S' sand.
constexpr int glass_top = -20;
constexpr std::array<std::string_view, 19> glass_and_sand = {
    ".............",  // y - 20
    ".............",  //
    ".............",  //
    ".............",  //
    "....SSSSS....",  // y - 16
    ".....SSS.....",  //
    "......S......",  // y - 14
    "..F.......F..",  //
    "...FF.S.FF...",  // y - 12
    ".....F.F.....",  // waist
    ".....F.F.....",  // waist, y - 10
    "...FF...FF...",  //
    "..F...S...F..",  // y - 8
    ".............",  //
    "......S......",  // y - 6
    ".....SSS.....",  //
    "....SSSSS....",  //
    "...SSSSSSS...",  // y - 3
    ".............",  // y - 2
};

void plot_glass_pixels(Canvas& canvas, Point corner, char kind) {
    for (std::size_t row = 0; row < glass_and_sand.size(); ++row) {
        for (std::size_t column = 0; column < glass_and_sand[row].size(); ++column) {
            if (glass_and_sand[row][column] == kind) {
                canvas.plot(corner +
                            Point{static_cast<int>(column), glass_top + static_cast<int>(row)});
            }
        }
    }
}

// One of the three button pictures under the frame: a light grey outline, the face filling it,
// then its symbol.
struct ButtonPicture {
    Point outline_from, outline_to;
    Colour face;
    void (*symbol)(Canvas&);
};

void cross(Canvas& canvas) {
    constexpr std::array<std::array<Point, 2>, 6> strokes = {{
        {{{555, 431}, {564, 440}}},
        {{{555, 430}, {565, 440}}},
        {{{556, 430}, {565, 439}}},
        {{{555, 439}, {564, 430}}},
        {{{555, 440}, {565, 430}}},
        {{{556, 440}, {565, 431}}},
    }};
    for (const auto& [from, to] : strokes) {
        canvas.line(from, to, Colour::light_grey);
    }
}

void right_arrow(Canvas& canvas) {
    canvas.plot({538, 432}, Colour::blue);
    right_pointing_triangle(canvas);
}

void left_arrow(Canvas& canvas) {
    canvas.plot({515, 432}, Colour::blue);
    left_pointing_triangle(canvas);
}

constexpr std::array<ButtonPicture, 3> buttons = {{
    {{551, 426}, {569, 444}, Colour::red, cross},
    {{531, 426}, {549, 444}, Colour::blue, right_arrow},
    {{511, 426}, {529, 444}, Colour::blue, left_arrow},
}};

// The hourglass at its fixed place, lower-left corner (532, 357); the sand colour stays current.
void hourglass(Canvas& canvas) {
    constexpr Point corner{532, 357};
    constexpr Colour frame = Colour::light_grey;
    constexpr Colour sand = Colour::brown;
    const auto at = [corner](int dx, int dy) { return corner + Point{dx, dy}; };

    canvas.set_colour(frame);
    canvas.box(at(0, 0), at(12, -2));  // bottom bar
    canvas.line(at(1, 0), at(1, -7));  // lower posts
    canvas.line(at(11, 0), at(11, -7));
    canvas.box(at(0, -19), at(12, -21));  // top bar
    canvas.line(at(1, -14), at(1, -20));  // upper posts
    canvas.line(at(11, -14), at(11, -20));
    plot_glass_pixels(canvas, corner, 'F');
    canvas.set_colour(sand);
    plot_glass_pixels(canvas, corner, 'S');
}

}  // namespace

void right_pointing_triangle(Canvas& canvas) {
    pointing_triangle(canvas, 1);
}
void left_pointing_triangle(Canvas& canvas) {
    pointing_triangle(canvas, -1);
}

void panel(System& system) {
    Canvas& screen = system.screen();
    screen.select_graphics_mode();

    // The window frame: three nested outlines.
    screen.box({453, 262}, {623, 424}, Colour::red);
    screen.box({454, 263}, {622, 423}, Colour::red);
    screen.box({455, 264}, {621, 422}, Colour::red);

    for (const ButtonPicture& button : buttons) {
        screen.box(button.outline_from, button.outline_to, Colour::light_grey);
        screen.filled_box(button.outline_from + Point{1, 1}, button.outline_to - Point{1, 1},
                          button.face);
        button.symbol(screen);
    }

    hourglass(screen);
}

}  // namespace numerix
