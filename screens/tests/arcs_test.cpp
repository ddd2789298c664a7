#include <gtest/gtest.h>

#include "expected_page.h"
#include "platform/scripted_device.h"
#include "screens/screens.h"

namespace numerix {
namespace {

using testing::ExpectedPage;

struct ArcsFixture : ::testing::Test {
    void SetUp() override { arcs(system); }

    Colour at(Point p) { return static_cast<Colour>(device.page().at(p)); }

    ScriptedDevice device;
    System system{device};
};

// The pixels that fill the gaps the circles leave in the rounded ends, and the two dark grey
// points their steps start from.
TEST_F(ArcsFixture, gap_pixels_of_both_ends_are_blue) {
    const Point left_end[] = {{39, 339}, {38, 340}, {41, 340}, {39, 342}, {42, 343},
                              {42, 345}, {39, 346}, {38, 348}, {41, 348}, {39, 349}};
    const Point right_end[] = {{421, 339}, {422, 340}, {419, 340}, {421, 342}, {418, 343},
                               {418, 345}, {421, 346}, {422, 348}, {419, 348}, {421, 349}};
    for (const Point p : left_end) {
        EXPECT_EQ(at(p), Colour::blue) << p.x << ", " << p.y;
    }
    for (const Point p : right_end) {
        EXPECT_EQ(at(p), Colour::blue) << p.x << ", " << p.y;
    }
    EXPECT_EQ(at({35, 336}), Colour::dark_grey);
    EXPECT_EQ(at({425, 336}), Colour::dark_grey);
}

// The bar's face, its black edge, its highlight and the blue outlines around it are exact; the
// rounded ends depend on how circles are drawn, and the box's five rows are exact; everything
// else stays black (the shadow clearing paints only black).
TEST_F(ArcsFixture, draws_the_bar_face_and_the_five_row_box_and_nothing_else) {
    ExpectedPage expected;
    expected.any({35, 336, 51, 352});
    expected.any({409, 336, 425, 352});
    expected.outline({43, 336, 417, 352}, Colour::blue);
    expected.outline({44, 337, 416, 351}, Colour::blue);
    expected.outline({45, 338, 415, 350}, Colour::black);
    expected.fill({46, 339, 414, 349}, Colour::light_grey);
    expected.fill({46, 341, 414, 341}, Colour::white);

    expected.outline({453, 262, 623, 424}, Colour::blue);
    expected.outline({454, 263, 622, 423}, Colour::blue);
    expected.outline({455, 264, 621, 422}, Colour::blue);
    expected.outline({456, 265, 620, 421}, Colour::dark_grey);
    for (const int y : {295, 327, 359, 391}) {
        expected.fill({456, y, 620, y}, Colour::dark_grey);
    }
    EXPECT_TRUE(expected.matches(device.page()));
}

// Whatever the circle pixels, the ends are solid blue around the centres: the sixteen circles
// and the gap pixels leave no black hole inside radius 7.
TEST_F(ArcsFixture, rounded_ends_are_solid_and_blue) {
    for (const int centre_x : {43, 417}) {
        for (int dy = -7; dy <= 7; ++dy) {
            for (int dx = -7; dx <= 7; ++dx) {
                const Point p{centre_x + dx, 344 + dy};
                const bool under_face = p.x >= 45 && p.x <= 415 && p.y >= 338 && p.y <= 350;
                if (dx * dx + dy * dy <= 49 && !under_face) {
                    EXPECT_EQ(at(p), Colour::blue) << p.x << ", " << p.y;
                }
            }
        }
    }
}

TEST_F(ArcsFixture, ends_at_once_with_the_last_colour_current) {
    EXPECT_EQ(system.screen().colour(), Colour::dark_grey);
    EXPECT_EQ(device.now(), Clock::time_point{});
    EXPECT_EQ(device.mouse_status_calls, 0);
    EXPECT_TRUE(device.tones.empty());
}

}  // namespace
}  // namespace numerix
