#pragma once
// The pointer the display draws over the page: the classic white arrow with a black outline,
// its tip at the pointer's position. It is an overlay: the page itself never holds it.

#include <array>
#include <string_view>

#include "geometry.h"
#include "page.h"

namespace numerix {

// '#' outline (black), 'o' fill (white), anything else shows the page through.
constexpr std::array<std::string_view, 17> pointer_arrow = {
    "#          ",  //
    "##         ",  //
    "#o#        ",  //
    "#oo#       ",  //
    "#ooo#      ",  //
    "#oooo#     ",  //
    "#ooooo#    ",  //
    "#oooooo#   ",  //
    "#ooooooo#  ",  //
    "#oooooooo# ",  //
    "#ooooo#####",  //
    "#oo#oo#    ",  //
    "#o# #oo#   ",  //
    "##  #oo#   ",  //
    "#    #oo#  ",  //
    "     #oo#  ",  //
    "      ##   ",  //
};

// Calls paint(point, colour) for every arrow pixel that falls on the page.
template <typename Paint>
void for_each_pointer_pixel(Point tip, Paint&& paint) {
    for (std::size_t row = 0; row < pointer_arrow.size(); ++row) {
        for (std::size_t column = 0; column < pointer_arrow[row].size(); ++column) {
            const char mark = pointer_arrow[row][column];
            const Point p = tip + Point{static_cast<int>(column), static_cast<int>(row)};
            if ((mark == '#' || mark == 'o') && on_page(p)) {
                paint(p, mark == '#' ? Colour::black : Colour::white);
            }
        }
    }
}

}  // namespace numerix
