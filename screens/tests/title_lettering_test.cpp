/*
 * Checks the lettering from two sides, the pixels told by title_lettering_pixel and the path told
 * by title_lettering_steps. One test paints on a cleared page and compares the result and the
 * final drawing position with the pixel query. The other measures letter and gap widths from the
 * inked columns, then replays the steps from the start pixel.
 */
#include "screens/title_lettering.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "expected_page.h"

namespace numerix {
namespace {

using testing::ExpectedPage;

TEST(TitleLettering, paints_exactly_its_picture_and_ends_on_the_bottom_right_corner) {
    auto page = std::make_unique<PageMemory>();
    Canvas canvas(*page);
    canvas.select_graphics_mode();
    canvas.set_colour(Colour::yellow);
    const Point start{300, 100};
    // The path has no entry for its start pixel, so it is plotted here, which also sets the point
    // the relative steps count from.
    canvas.plot(start);
    title_lettering(canvas);

    ExpectedPage expected;
    for (int y = 0; y < title_height; ++y) {
        for (int x = 0; x < title_width; ++x) {
            if (title_lettering_pixel({x, y})) {
                expected.set(start + Point{x, y}, Colour::yellow);
            }
        }
    }
    EXPECT_TRUE(expected.matches(*page));
    EXPECT_EQ(canvas.last_point(), (start + Point{title_width - 1, title_height - 1}));
    EXPECT_TRUE(title_lettering_pixel({0, 0}));
    EXPECT_TRUE(title_lettering_pixel({title_width - 1, title_height - 1}));
    EXPECT_LE(title_width, 222);
}

// Seven letters 12 to 15 pixels wide, 1 to 3 apart, each filling rows 0 and 13; the path moves to
// a neighbouring pixel at every step except where it jumps from one letter to the next.
TEST(TitleLettering, is_seven_letters_joined_by_single_pixel_steps) {
    std::vector<bool> column_inked;
    for (int x = 0; x < title_width; ++x) {
        bool inked = false;
        for (int y = 0; y < title_height; ++y) {
            inked = inked || title_lettering_pixel({x, y});
        }
        column_inked.push_back(inked);
    }
    std::vector<int> widths;
    std::vector<int> gaps;
    // Splits the columns into maximal runs of equal state; the inner loop moves x past each run,
    // so the outer one has no increment. Widths 14, 13, 15, 13, 13, 12 and 13 with six gaps of 2
    // add up to 105.
    for (int x = 0; x < title_width;) {
        const bool inked = column_inked[static_cast<std::size_t>(x)];
        int run = 0;
        while (x < title_width && column_inked[static_cast<std::size_t>(x)] == inked) {
            ++run;
            ++x;
        }
        (inked ? widths : gaps).push_back(run);
    }
    ASSERT_EQ(widths.size(), 7u);
    for (const int width : widths) {
        EXPECT_GE(width, 12);
        EXPECT_LE(width, 15);
    }
    for (const int gap : gaps) {
        EXPECT_GE(gap, 1);
        EXPECT_LE(gap, 3);
    }

    Point at{0, 0};
    std::vector<int> jumps_across;
    for (const TitleStep step : title_lettering_steps()) {
        const Point next = at + Point{step.dx, step.dy};
        ASSERT_TRUE(title_lettering_pixel(next)) << "step to (" << next.x << ", " << next.y << ")";
        if (std::abs(step.dx) > 1 || std::abs(step.dy) > 1) {
            // Counts the columns skipped: from x 13, the end of the first letter, to x 16 is 16 -
            // 13 - 1 = 2.
            jumps_across.push_back(next.x - at.x - 1);
        } else {
            EXPECT_FALSE(step.dx == 0 && step.dy == 0);
        }
        at = next;
    }
    EXPECT_EQ(jumps_across.size(), 6u);
    for (const int crossed : jumps_across) {
        EXPECT_GE(crossed, 1) << "a jump crosses the gap between two letters";
    }
}

}  // namespace
}  // namespace numerix
