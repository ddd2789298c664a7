#pragma once
// Value types of the screen: points, rectangles and colour indices.

#include <algorithm>
#include <cstdint>

namespace numerix {

// A pixel position: x to the right, y downwards, (0, 0) at the top left of the page.
struct Point {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Point&) const = default;
    constexpr Point operator+(Point step) const { return {x + step.x, y + step.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

// A rectangle given by two inclusive corners, as the screens count them: Rect{10, 20, 12, 21}
// covers columns 10, 11 and 12 of rows 20 and 21 (3 x 2 pixels). A rectangle is never empty;
// from_corners accepts the corners in any order.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect from_corners(Point a, Point b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    constexpr bool operator==(const Rect&) const = default;
    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // `pixels` more on every side; fewer when negative.
    constexpr Rect grown(int pixels) const {
        return {left - pixels, top - pixels, right + pixels, bottom + pixels};
    }
};

// An index into the standard 16-colour palette.
enum class Colour : std::uint8_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    light_grey,
    dark_grey,
    light_blue,
    light_green,
    light_cyan,
    light_red,
    light_magenta,
    yellow,
    white,
};

constexpr int colour_count = 16;

constexpr std::uint8_t index_of(Colour c) {
    return static_cast<std::uint8_t>(c);
}

}  // namespace numerix
