#pragma once
// The record screen: where everything is, and its one drawing, over any canvas, so that the
// program's screen and the picture `bilan --png` writes are the same pixels.
//
//   the title ("bilan de vos parties"), on the black screen
//   the panel (grey, raised)   two black plates side by side, framed in brown as the deal
//                              screen's captions: the figures of every round, and the table by
//                              the number of large values; under them a third, the points of
//                              the last 30 rounds as bars, oldest left, the days marked under
//                              them where they change, and the key of the bars' colours
//   under the panel            "lignes illisibles : N" in yellow when lines were skipped, and
//                              on the bottom row how to leave
// With no round recorded the panel holds "aucune partie jouée" alone.

#include "bilan/figures/figures.h"
#include "gfx/canvas.h"
#include "toolkit/buttons.h"

namespace numerix {

namespace bilan_screen {

constexpr int title_row = 2;
constexpr Rect panel = button_frame(15, 36, 610, 388);
constexpr Rect figures_plate{28, 60, 315, 179};
constexpr Rect table_plate{332, 60, 611, 179};
constexpr Rect chart_plate{28, 188, 611, 411};
constexpr int skipped_row = 28;
constexpr int bottom_row = 29;

// The chart: one bar a round, `bar_pitch` apart, each `point_height` pixels a point up from
// the base line; a round of no points shows as a stub, so that it is still seen.
constexpr int first_bar_left = 52;
constexpr int bar_pitch = 18;
constexpr int bar_width = 14;
constexpr int bar_bottom = 335;
constexpr int point_height = 10;
constexpr int most_points = 10;
constexpr int stub_height = 2;
constexpr int base_line_y = 336;
constexpr int tick_bottom = 340;
constexpr int day_row = 23;
constexpr int key_row = 25;

constexpr Rect bar_column(std::size_t round) {
    const int left = first_bar_left + bar_pitch * static_cast<int>(round);
    return {left, bar_bottom - most_points * point_height + 1, left + bar_width - 1, bar_bottom};
}

}  // namespace bilan_screen

// The colour of a round's bar: 10 points, 7 to 9, 5 to 6, fewer.
Colour bar_colour(int points);

// The whole screen, on a page cleared first.
void draw_bilan(Canvas& canvas, const Figures& figures);

}  // namespace numerix
