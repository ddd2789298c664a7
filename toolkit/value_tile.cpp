#include "value_tile.h"

#include <algorithm>
#include <string_view>

namespace numerix {

namespace {

// One character per pixel: a colour index in hexadecimal, '.' leaves the page as it is (the
// corners beyond the rounded ends). Lit from the top left: a white rim with cyan inside it and a
// few light grey pixels smoothing the upper arc; a black rim at the bottom and right.
constexpr std::string_view tile_picture = R"(
....7ffffffffffffffffffffffffffffffffff.....
...ff333333333333333333333333333333333300...
..7f3111111111111111111111111111111111110...
..f311111111111111111111111111111111111110..
.7f311111111111111111111111111111111111110..
.f31111111111111111111111111111111111111110.
.f31111111111111111111111111111111111111110.
7f31111111111111111111111111111111111111110.
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
f3111111111111111111111111111111111111111110
.f31111111111111111111111111111111111111110.
.f31111111111111111111111111111111111111110.
.f31111111111111111111111111111111111111110.
..f311111111111111111111111111111111111110..
..f311111111111111111111111111111111111110..
...01111111111111111111111111111111111110...
...00111111111111111111111111111111111100...
.....0000000000000000000000000000000000.....)";

int colour_digit(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

}  // namespace

void value_tile(Canvas& canvas) {
    value_tile(canvas, value_tile_width);
}

void value_tile(Canvas& canvas, int width) {
    constexpr int middle = value_tile_width / 2;
    const int stretch = std::max(width, value_tile_width) - value_tile_width;
    const Point corner = canvas.last_point();
    Point cell{0, -1};
    for (char c : tile_picture) {
        if (c == '\n') {
            cell = {0, cell.y + 1};
            continue;
        }
        if (c != '.') {
            const Colour colour = static_cast<Colour>(colour_digit(c));
            if (cell.x == middle) {
                for (int x = middle; x <= middle + stretch; ++x) {
                    canvas.plot(corner + Point{x, cell.y}, colour);
                }
            } else {
                canvas.plot(corner + Point{cell.x < middle ? cell.x : cell.x + stretch, cell.y},
                            colour);
            }
        }
        ++cell.x;
    }
}

}  // namespace numerix
