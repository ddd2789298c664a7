#include "screens/panel.h"

#include <gtest/gtest.h>

#include "expected_page.h"
#include "platform/scripted_device.h"
#include "screens/screens.h"

namespace numerix {
namespace {

using testing::ExpectedPage;

// x 511 to 569, y 426 to 444: the left-arrow, right-arrow and cross buttons.
const std::vector<std::string_view> button_row = {
    "7777777777777777777.7777777777777777777.7777777777777777777",
    "7111111111111111117.7111111111111111117.7444444444444444447",
    "7111111111111111117.7111111111111111117.7444444444444444447",
    "7111111111111111117.7111111111111111117.7444444444444444447",
    "7111111111111111117.7111111111111111117.7444774444444774447",
    "7111111111117111117.7111117111111111117.7444777444447774447",
    "7111111111777111117.7111117771111111117.7444477744477744447",
    "7111111177777111117.7111117777711111117.7444447774777444447",
    "7111117777777111117.7111117777777111117.7444444777774444447",
    "7111777777777111117.7111117777777771117.7444444477744444447",
    "7111117777777111117.7111117777777111117.7444444777774444447",
    "7111111177777111117.7111117777711111117.7444447774777444447",
    "7111111111777111117.7111117771111111117.7444477744477744447",
    "7111111111117111117.7111117111111111117.7444777444447774447",
    "7111111111111111117.7111111111111111117.7444774444444774447",
    "7111111111111111117.7111111111111111117.7444444444444444447",
    "7111111111111111117.7111111111111111117.7444444444444444447",
    "7111111111111111117.7111111111111111117.7444444444444444447",
    "7777777777777777777.7777777777777777777.7777777777777777777",
};

// x 532 to 544, y 336 to 357: bars, posts, the glass narrowing to its waist, and the sand.
const std::vector<std::string_view> hourglass_picture = {
    "7777777777777",  // 336 top bar
    "77.........77",  //
    "7777777777777",  //
    ".7.........7.",  // 339 upper posts
    ".7.........7.",  //
    ".7..66666..7.",  // 341 upper sand
    ".7...666...7.",  //
    ".7....6....7.",  //
    "..7.......7..",  // 344 glass
    "...77.6.77...",  //
    ".....7.7.....",  // 346 waist
    ".....7.7.....",  //
    "...77...77...",  //
    "..7...6...7..",  //
    ".7.........7.",  // 350 lower posts
    ".7....6....7.",  // 351 lower sand
    ".7...666...7.",  //
    ".7..66666..7.",  //
    ".7.6666666.7.",  //
    "7777777777777",  // 355 bottom bar
    "77.........77",  //
    "7777777777777",  //
};

TEST(Panel, draws_the_frame_the_three_buttons_and_the_hourglass_and_nothing_else) {
    ScriptedDevice device;
    const auto started = device.now();
    System system{device};
    panel(system);

    ExpectedPage expected;
    expected.outline({453, 262, 623, 424}, Colour::red);
    expected.outline({454, 263, 622, 423}, Colour::red);
    expected.outline({455, 264, 621, 422}, Colour::red);
    expected.stamp({511, 426}, button_row);
    expected.stamp({532, 336}, hourglass_picture);
    EXPECT_TRUE(expected.matches(device.page()));

    EXPECT_EQ(system.screen().colour(), Colour::brown) << "the sand colour stays current";
    EXPECT_EQ(device.now(), started);
    EXPECT_EQ(device.mouse_status_calls, 0);
    EXPECT_TRUE(device.tones.empty());
}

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
        canvas.plot({100, 50}, Colour::black);
        c.draw(canvas);
        ExpectedPage expected;
        expected.stamp(Point{100, 50} + c.top_left, c.picture);
        EXPECT_TRUE(expected.matches(device.page()));
        EXPECT_EQ(canvas.colour(), Colour::light_grey);
    }
}

}  // namespace
}  // namespace numerix
