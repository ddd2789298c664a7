/*
 * Draws value tiles on a page of one contrasting colour and reads the pixels back. The first test
 * checks the shape, the colours and the lighting of the normal tile; the second compares a widened
 * tile with a normal one on the same page, column by column.
 */
#include "toolkit/value_tile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace numerix {
namespace {

TEST(ValueTile, is_a_blue_plaque_with_rounded_ends_lit_from_the_top_left) {
    constexpr Colour ground = Colour::light_magenta;
    constexpr Point corner{59, 310};
    auto page = std::make_unique<PageMemory>();
    Canvas canvas{*page};
    canvas.filled_box({0, 0}, {page_width - 1, page_height - 1}, ground);
    canvas.plot(corner, ground);
    value_tile(canvas);

    const auto at = [&](int x, int y) { return page->at(corner + Point{x, y}); };
    const auto painted = [&](int x, int y) { return at(x, y) != index_of(ground); };
    std::set<int> colours;
    // Starts as the tile's centre pixel and grows with each painted pixel. The scan goes five
    // pixels beyond the tile on every side, so paint outside its bounds would enlarge the extent
    // and fail.
    Rect extent{value_tile_width / 2, value_tile_height / 2, value_tile_width / 2,
                value_tile_height / 2};
    for (int y = -5; y < value_tile_height + 5; ++y) {
        for (int x = -5; x < value_tile_width + 5; ++x) {
            if (painted(x, y)) {
                colours.insert(at(x, y));
                extent =
                    Rect::from_corners({std::min(extent.left, x), std::min(extent.top, y)},
                                       {std::max(extent.right, x), std::max(extent.bottom, y)});
            }
        }
    }
    EXPECT_EQ(extent, (Rect{0, 0, value_tile_width - 1, value_tile_height - 1}));
    // Black, blue, cyan, light grey and white, and nothing else.
    EXPECT_EQ(colours, (std::set<int>{0, 1, 3, 7, 15}));
    EXPECT_TRUE(page->at(canvas.last_point()) != index_of(ground)) << "ends on its last pixel";

    // Rounded ends: the corners stay as they were, the middle row runs the full width.
    for (Point p : {Point{0, 0}, Point{43, 0}, Point{0, 24}, Point{43, 24}}) {
        EXPECT_FALSE(painted(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(painted(0, 12) && painted(43, 12));
    EXPECT_EQ(at(22, 12), index_of(Colour::blue));

    // Light along the top and the upper left, black along the bottom and the right.
    const auto outermost = [&](int x, int from, int step) {
        int y = from;
        while (!painted(x, y)) {
            y += step;
        }
        return at(x, y);
    };
    // These columns stay clear of the curved ends, where the rim's colours change.
    for (int x = 8; x < 36; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(outermost(x, 0, 1), index_of(Colour::white));
        EXPECT_EQ(outermost(x, value_tile_height - 1, -1), index_of(Colour::black));
    }
    EXPECT_EQ(at(0, 8), index_of(Colour::white));
    EXPECT_EQ(at(1, 8), index_of(Colour::cyan));
    EXPECT_EQ(at(43, 12), index_of(Colour::black));
}

TEST(ValueTile, a_wider_tile_repeats_its_middle_column_and_keeps_both_ends) {
    constexpr Colour ground = Colour::light_magenta;
    constexpr Point plain{10, 10};
    constexpr Point wide{10, 60};
    constexpr int width = value_tile_width + 10;
    auto page = std::make_unique<PageMemory>();
    Canvas canvas{*page};
    canvas.filled_box({0, 0}, {page_width - 1, page_height - 1}, ground);
    canvas.plot(plain, ground);
    value_tile(canvas);
    canvas.plot(wide, ground);
    value_tile(canvas, width);

    constexpr int middle = value_tile_width / 2;
    for (int y = -1; y <= value_tile_height; ++y) {
        for (int x = -1; x <= width; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            // Maps a column of the wide tile to its source in the plain one. With middle 22,
            // columns 22 to 32 all come from 22, column 33 from 23 and the last, 53, from 43.
            // Columns -1 and 54 fall outside both tiles and compare bare ground.
            const int source = x < middle ? x : x > middle + 10 ? x - 10 : middle;
            EXPECT_EQ(page->at(wide + Point{x, y}), page->at(plain + Point{source, y}));
        }
    }
}

}  // namespace
}  // namespace numerix
