/*
 * Draws shapes and text through a Canvas onto a page in memory, then checks pixels, last point and
 * generation count. GoogleTest builds a new fixture for each test, so nothing drawn carries over;
 * within a test, select_graphics_mode gives a cleared page. Expected pictures hold one hexadecimal
 * colour index per pixel, starting at the page point passed with them: e is yellow (14), c light
 * red (12). Page coordinates run from 0 to 639 across and 0 to 479 down.
 */
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "testing/pictures/picture.h"

namespace numerix {
namespace {

using testing::matches_picture;

// The page must stay declared before the canvas: members are built in that order, and the canvas
// is built from *page.
struct CanvasTest : ::testing::Test {
    std::unique_ptr<PageMemory> page = std::make_unique<PageMemory>();
    Canvas canvas{*page};
};

TEST_F(CanvasTest, box_includes_both_corners_given_in_any_order) {
    const Point corners[][2] = {
        {{1, 1}, {4, 3}}, {{4, 3}, {1, 1}}, {{1, 3}, {4, 1}}, {{4, 1}, {1, 3}}};
    for (const auto& [a, b] : corners) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ")");
        // Without this clear, pixels (2,2) and (3,2) inside the outline would keep the light red
        // of the previous pass.
        canvas.select_graphics_mode();
        canvas.box(a, b, Colour::yellow);
        EXPECT_TRUE(matches_picture(*page, {0, 0}, R"(
            000000
            0eeee0
            0e00e0
            0eeee0
            000000
        )"));
        // The last point is the second corner as passed, not the bottom right one: for {4,3},
        // {1,1} it is (1,1).
        EXPECT_EQ(canvas.last_point(), b);

        canvas.select_graphics_mode();
        canvas.filled_box(a, b, Colour::light_red);
        EXPECT_TRUE(matches_picture(*page, {0, 0}, R"(
            000000
            0cccc0
            0cccc0
            0cccc0
            000000
        )"));
        EXPECT_EQ(canvas.last_point(), b);
    }
}

TEST_F(CanvasTest, a_rectangle_is_boxed_from_its_top_left_to_its_bottom_right_corner) {
    // Left, top, right and bottom, all inclusive: the fill is 4 by 3 pixels, and grown(1) gives
    // the box from (0,0) to (5,4) around it.
    constexpr Rect area{1, 1, 4, 3};
    canvas.box(area.grown(1), Colour::yellow);
    canvas.filled_box(area, Colour::light_red);
    EXPECT_TRUE(matches_picture(*page, {0, 0}, R"(
        eeeeee
        ecccce
        ecccce
        ecccce
        eeeeee
    )"));
    EXPECT_EQ(canvas.last_point(), (Point{4, 3}));
    canvas.box(area.grown(-1), Colour::white);
    EXPECT_EQ(canvas.last_point(), (Point{3, 2}));
}

TEST_F(CanvasTest, drawing_uses_the_current_colour_unless_one_is_named) {
    canvas.set_colour(Colour::green);
    canvas.plot({0, 0});
    canvas.line({1, 0}, {2, 0});
    canvas.plot({3, 0}, Colour::red);
    canvas.filled_box({4, 0}, {4, 0});
    canvas.box(Rect{5, 0, 5, 0});
    canvas.filled_box(Rect{6, 0, 6, 0});
    EXPECT_TRUE(matches_picture(*page, {0, 0}, "2224222"));
    EXPECT_EQ(canvas.colour(), Colour::green);
}

TEST_F(CanvasTest, shapes_are_clipped_at_every_edge_of_the_page) {
    canvas.filled_box({-3, -3}, {1, 1}, Colour::white);
    canvas.filled_box({638, 478}, {700, 900}, Colour::white);
    // Of this box the page holds the top edge, row 476 up to column 2, and the right edge, column
    // 2 down to row 479.
    canvas.box({-10, 476}, {2, 500}, Colour::blue);
    canvas.line({636, -5}, {636, 2}, Colour::red);
    EXPECT_TRUE(matches_picture(*page, {0, 0}, R"(
        ff0
        ff0
        000
    )"));
    EXPECT_TRUE(matches_picture(*page, {637, 477}, R"(
        000
        0ff
        0ff
    )"));
    EXPECT_TRUE(matches_picture(*page, {0, 475}, R"(
        0000
        1110
        0010
        0010
        0010
    )"));
    EXPECT_TRUE(matches_picture(*page, {635, 0}, R"(
        040
        040
        040
        000
    )"));
}

TEST_F(CanvasTest, lines_and_circles_far_off_the_page_or_of_extreme_size_are_safe) {
    // INT_MAX - INT_MIN does not fit in an int, so the drawing cannot work out this length in that
    // type. The true line is x = y, hence the checks at (0,0) and (479,479).
    canvas.line({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, Colour::white);
    canvas.line({INT_MIN, 5}, {INT_MAX, 5}, Colour::red);
    canvas.line({-100000, -5}, {100000, -5}, Colour::red);
    EXPECT_EQ(page->at({0, 0}), 15);
    EXPECT_EQ(page->at({479, 479}), 15);
    EXPECT_EQ(page->at({0, 5}), 4);
    EXPECT_EQ(page->at({639, 5}), 4);
    EXPECT_EQ(canvas.last_point(), (Point{100000, -5}));

    canvas.select_graphics_mode();
    // The outline lies INT_MAX pixels from the centre, far outside the page, so the centre pixel
    // must stay 0.
    canvas.circle({320, 240}, INT_MAX, Colour::white);
    canvas.circle({INT_MIN, INT_MAX}, INT_MAX, Colour::white);
    EXPECT_EQ(page->at({320, 240}), 0);
}

TEST_F(CanvasTest, a_line_is_the_nearest_pixels_to_the_true_line) {
    canvas.line({0, 0}, {7, 2}, Colour::white);
    // This line has ties: at y = 5 the true x is 0.5 and column 1 is drawn, at y = 7 it is 1.5 and
    // column 2 is drawn.
    canvas.line({0, 4}, {2, 8}, Colour::yellow);
    EXPECT_TRUE(matches_picture(*page, {0, 0}, R"(
        ff000000
        00ffff00
        000000ff
        00000000
        e0000000
        0e000000
        0e000000
        00e00000
        00e00000
    )"));
    EXPECT_EQ(canvas.last_point(), (Point{2, 8}));
}

TEST_F(CanvasTest, a_line_has_the_same_pixels_in_both_directions) {
    // From (5,5) to (9,7) the true line is halfway between two pixels at x = 6, so both directions
    // must settle a tie alike. One pair starts off the page, and one is a single point.
    const Point ends[][2] = {{{3, 3}, {40, 17}},   {{3, 3}, {17, 40}},  {{50, 3}, {10, 9}},
                             {{5, 5}, {9, 7}},     {{5, 5}, {7, 9}},    {{60, 1}, {1, 60}},
                             {{-20, 7}, {30, 12}}, {{20, 20}, {20, 20}}};
    for (const auto& [a, b] : ends) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ")");
        canvas.select_graphics_mode();
        canvas.line(a, b, Colour::white);
        // Copied because the next clear wipes the page; 64 rows are enough, as the largest y among
        // the ends is 60.
        std::vector<std::uint8_t> forward(&page->pixels[0][0], &page->pixels[0][0] + 64 * 640);
        canvas.select_graphics_mode();
        canvas.line(b, a, Colour::white);
        EXPECT_EQ(0, std::memcmp(forward.data(), &page->pixels[0][0], forward.size()));
        EXPECT_EQ(page->at(b), 15);
        // The start (-20,7) has no pixel to read; b is on the page in all pairs.
        if (on_page(a)) {
            EXPECT_EQ(page->at(a), 15);
        }
    }
}

TEST_F(CanvasTest, circle_is_symmetric_with_its_radius_exact_on_the_axes) {
    canvas.circle({5, 5}, 4, Colour::white);
    EXPECT_TRUE(matches_picture(*page, {0, 0}, R"(
        00000000000
        0000fff0000
        00ff000ff00
        00f00000f00
        0f0000000f0
        0f0000000f0
        0f0000000f0
        00f00000f00
        00ff000ff00
        0000fff0000
        00000000000
    )"));
    EXPECT_EQ(canvas.last_point(), (Point{5, 5}));

    for (const int radius : {1, 7, 30, 150}) {
        SCOPED_TRACE(radius);
        const Point c{320, 240};
        canvas.select_graphics_mode();
        canvas.circle(c, radius, Colour::white);
        // The scan goes one pixel beyond the circle. Even radius 150 stays on the page, reaching
        // rows 89 to 391.
        for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
            for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                const auto at = [&](int x, int y) { return page->at(c + Point{x, y}); };
                ASSERT_EQ(at(dx, dy), at(-dx, dy));
                ASSERT_EQ(at(dx, dy), at(dx, -dy));
                // Swapping dx and dy mirrors in the diagonal; with the two mirrorings above, this
                // ties all eight octants together.
                ASSERT_EQ(at(dx, dy), at(dy, dx));
                if (dx * dx + dy * dy > (radius + 1) * (radius + 1)) {
                    ASSERT_EQ(at(dx, dy), 0);
                }
            }
        }
        // The fourth axis point, (0,-radius), follows from the up-down symmetry checked above.
        for (const Point axis : {Point{radius, 0}, Point{0, radius}, Point{-radius, 0}}) {
            EXPECT_EQ(page->at(c + axis), 15);
        }
    }
}

TEST_F(CanvasTest, circle_of_radius_zero_is_its_centre_and_off_page_parts_are_clipped) {
    canvas.circle({2, 2}, 0, Colour::red);
    canvas.circle({0, 479}, 3, Colour::white);
    EXPECT_TRUE(matches_picture(*page, {1, 1}, "000\n040\n000"));
    EXPECT_TRUE(matches_picture(*page, {0, 475}, R"(
        0000
        ff00
        00f0
        000f
        000f
    )"));
}

TEST_F(CanvasTest, plot_and_step_move_the_last_point_even_off_the_page) {
    canvas.plot({1, 1}, Colour::white);
    canvas.plot_step(1, 0);
    canvas.plot_step(0, 1, Colour::red);
    EXPECT_EQ(canvas.last_point(), (Point{2, 2}));
    // This leaves no pixel but moves the last point to (-1,0), so the step after it lands on
    // (0,0).
    canvas.plot({-1, 0});
    canvas.plot_step(1, 0);
    EXPECT_TRUE(matches_picture(*page, {0, 0}, R"(
        f000
        0ff0
        0040
    )"));
    EXPECT_EQ(canvas.last_point(), (Point{0, 0}));
}

TEST_F(CanvasTest, every_operation_services_first_then_marks_the_page_changed) {
    std::vector<std::uint32_t> seen;
    // The hook records the generation as an operation begins, so seen[i] shows what the operations
    // before it did to the count.
    canvas.set_service_hook([&] { seen.push_back(page->generation.load()); });
    canvas.plot({1, 1});
    canvas.line({0, 0}, {3, 3});
    canvas.box({0, 0}, {3, 3});
    canvas.filled_box({0, 0}, {3, 3});
    canvas.circle({9, 9}, 2);
    canvas.print("a");
    canvas.select_graphics_mode();
    canvas.set_colour(Colour::red);
    canvas.text_position(2, 2);
    ASSERT_EQ(seen.size(), 9u);
    // A failure at i means that the i-th call above, counted from 1, did not raise the generation
    // after its service. The loop ends at seen[7], so set_colour and text_position must call the
    // hook but need not mark the page.
    for (std::size_t i = 1; i < 8; ++i) {
        EXPECT_GT(seen[i], seen[i - 1]) << "operation " << i;
    }
    EXPECT_GT(page->generation.load(), seen[6]);
}

TEST_F(CanvasTest, selecting_the_graphics_mode_clears_and_resets) {
    canvas.set_colour(Colour::red);
    canvas.filled_box({0, 0}, {639, 479});
    canvas.text_position(5, 7);
    canvas.print("x");
    canvas.select_graphics_mode();
    EXPECT_TRUE(matches_picture(*page, {0, 0}, "0000\n0000"));
    EXPECT_EQ(page->at({639, 479}), 0);
    EXPECT_EQ(page->text[4][6].character, 0);
    EXPECT_EQ(canvas.colour(), Colour::white);
    EXPECT_EQ(canvas.last_point(), (Point{0, 0}));
    EXPECT_EQ(canvas.text_row(), 1);
    EXPECT_EQ(canvas.text_column(), 1);
}

}  // namespace
}  // namespace numerix
