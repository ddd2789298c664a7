/*
 * Draws each arrow triangle on a fresh page and compares the whole page with a picture of colour
 * digits, so a stray pixel elsewhere fails as well as a wrong one inside. The canvas works
 * directly on the scripted device's page, with no System or program in between.
 */
#include "screens/panel.h"

#include <gtest/gtest.h>

#include "expected_page.h"
#include "testing/in_process/scripted_device.h"

namespace numerix {
namespace {

using testing::ExpectedPage;

// Each triangle is drawn from the last point, wherever that is, and sets its own colour.
TEST(Panel, triangles_are_drawn_from_the_last_point_in_light_grey) {
    struct Case {
        const char* name;
        void (*draw)(Canvas&);
        Point top_left;  // of the picture, from the last point
        std::vector<std::string_view> picture;
    };
    const Case cases[] = {
        {"right",
         right_pointing_triangle,
         {-1, -1},
         {
             "7........",
             "777......",
             "77777....",
             "7777777..",
             "777777777",
             "7777777..",
             "77777....",
             "777......",
             "7........",
         }},
        {"left",
         left_pointing_triangle,
         {0, -1},
         {
             "........7",
             "......777",
             "....77777",
             "..7777777",
             "777777777",
             "..7777777",
             "....77777",
             "......777",
             "........7",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDevice device;
        Canvas canvas(device.page());
        canvas.set_colour(Colour::red);
        // Sets the last point while leaving only a black pixel; red is current beforehand, so a
        // triangle that relied on the caller's colour would show.
        canvas.plot({100, 50}, Colour::black);
        c.draw(canvas);
        ExpectedPage expected;
        // For "right" the stamp starts at (99, 49), which puts the tip at (107, 53).
        expected.stamp(Point{100, 50} + c.top_left, c.picture);
        EXPECT_TRUE(expected.matches(device.page()));
        EXPECT_EQ(canvas.colour(), Colour::light_grey);
    }
}

}  // namespace
}  // namespace numerix
