/*
 * Checks the finished pages of the four screens, taking only page memory, so the same checks serve
 * a page however it was produced. Each one paints an ExpectedPage, where later paint replaces
 * earlier, and compares it with the whole page. Where pixels depend on how lines or circles are
 * drawn, the area is first opened with any(), and looser checks on single pixels cover what that
 * comparison lets through.
 */
#include "screen_checks.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "expected_page.h"
#include "screens/title_lettering.h"

namespace numerix::testing {
namespace {

Colour colour_at(const PageMemory& page, Point p) {
    return static_cast<Colour>(page.at(p));
}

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

}  // namespace

void check_splash_picture(const PageMemory& page) {
    constexpr Point shadow{215, 228};
    constexpr Point face{218, 222};
    ExpectedPage expected;
    int crossings = 0;
    for (int y = 0; y < title_height; ++y) {
        for (int x = 0; x < title_width; ++x) {
            if (title_lettering_pixel({x, y})) {
                expected.set(shadow + Point{x, y}, Colour::dark_grey);
            }
        }
    }
    // This pass must follow the shadow's: set() overwrites, so red replaces dark grey at shared
    // pixels, as it does when the face is drawn second.
    for (int y = 0; y < title_height; ++y) {
        for (int x = 0; x < title_width; ++x) {
            if (title_lettering_pixel({x, y})) {
                expected.set(face + Point{x, y}, Colour::red);
                // Turns a face pixel into shadow coordinates, a shift of (3, -6): title pixel (10,
                // 10) lies at (228, 232) on the page, which is (13, 4) in the shadow. For y below
                // 6 the row comes out negative, so title_lettering_pixel is also asked about
                // points off the title.
                crossings += title_lettering_pixel(face + Point{x, y} - shadow) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(crossings, 0) << "the face crosses the shadow somewhere, and wins there";
    EXPECT_TRUE(expected.matches(page));

    // The left edge is the shadow's and the top edge the face's, as the face sits further right
    // and higher. These literal bounds do not come from title_lettering_pixel, so they also catch
    // a change in the lettering that would move both the drawing and the expected page.
    const Rect bounds{215, 222, 439, 241};
    for (int y = 0; y < page_height; ++y) {
        for (int x = 0; x < page_width; ++x) {
            const Colour colour = colour_at(page, {x, y});
            if (colour != Colour::black) {
                ASSERT_TRUE(bounds.contains({x, y})) << x << ", " << y;
                ASSERT_TRUE(colour == Colour::red || colour == Colour::dark_grey) << x << ", " << y;
            }
        }
    }
}

void check_panel_picture(const PageMemory& page) {
    ExpectedPage expected;
    expected.outline({453, 262, 623, 424}, Colour::red);
    expected.outline({454, 263, 622, 423}, Colour::red);
    expected.outline({455, 264, 621, 422}, Colour::red);
    // The stamp starts two rows below the frame's last row, 424, so it overwrites none of the
    // outline.
    expected.stamp({511, 426}, button_row);
    // Row 336 is the hourglass's lower-left corner row, 357, less the 21 rows its top bar reaches
    // up.
    expected.stamp({532, 336}, hourglass_picture);
    EXPECT_TRUE(expected.matches(page));
}

void check_arcs_picture(const PageMemory& page) {
    // The single pixels that fill the gaps the circles leave, and the dark grey points their
    // steps start from.
    const Point gap_pixels[] = {{39, 339},  {38, 340},  {41, 340},  {39, 342},  {42, 343},
                                {42, 345},  {39, 346},  {38, 348},  {41, 348},  {39, 349},
                                {421, 339}, {422, 340}, {419, 340}, {421, 342}, {418, 343},
                                {418, 345}, {421, 346}, {422, 348}, {419, 348}, {421, 349}};
    // The points are running sums of the drawing steps: from (35, 336), the step (4, 3) gives (39,
    // 339) and then (-1, 1) gives (38, 340). The right end mirrors them, each pair of x values
    // adding up to 460. They are checked singly because the page comparison below accepts any
    // colour here.
    for (const Point p : gap_pixels) {
        EXPECT_EQ(colour_at(page, p), Colour::blue) << p.x << ", " << p.y;
    }
    EXPECT_EQ(colour_at(page, {35, 336}), Colour::dark_grey);
    EXPECT_EQ(colour_at(page, {425, 336}), Colour::dark_grey);

    // Whatever the circle pixels, the ends are solid blue inside radius 7 around the bar's face.
    for (const int centre_x : {43, 417}) {
        for (int dy = -7; dy <= 7; ++dy) {
            for (int dx = -7; dx <= 7; ++dx) {
                const Point p{centre_x + dx, 344 + dy};
                // The disc around each centre reaches into the bar's black edge and grey face,
                // which are not blue: on the left, dx = 2 is already x 45, the edge's column.
                // Those pixels are left to the exact comparison below.
                const bool under_face = p.x >= 45 && p.x <= 415 && p.y >= 338 && p.y <= 350;
                if (dx * dx + dy * dy <= 49 && !under_face) {
                    EXPECT_EQ(colour_at(page, p), Colour::blue) << p.x << ", " << p.y;
                }
            }
        }
    }

    // The face, its black edge, the highlight, the blue outlines and the box are exact; only the
    // rounded ends depend on how circles are drawn; the shadow clearing leaves black as it was.
    ExpectedPage expected;
    // Both open areas are a centre plus and minus the largest radius, 8: x 43 gives 35 to 51, and
    // y 344 gives 336 to 352. They must come before the outlines and fills, which make the bar's
    // own pixels inside them exact again.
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
    // The dividers leave black rows 266 to 294, 296 to 326, 328 to 358, 360 to 390 and 392 to 420,
    // so the first and last are 29 pixels high and the others 31.
    for (const int y : {295, 327, 359, 391}) {
        expected.fill({456, y, 620, y}, Colour::dark_grey);
    }
    EXPECT_TRUE(expected.matches(page));
}

void check_wipe_end_picture(const PageMemory& page) {
    ExpectedPage expected;
    // Outside this area the page must be black; inside it, only the five rows of the bar painted
    // next are compared exactly.
    expected.any({15, 121, 445, 300});
    expected.fill({15, 121, 445, 125}, Colour::dark_grey);
    EXPECT_TRUE(expected.matches(page));
    // Below the bar, the pattern of grey and black depends on how the fan's lines are drawn, so
    // either is accepted, but a red pixel that the second sweep missed fails. ASSERT leaves the
    // function at the first such pixel instead of reporting each one.
    for (int y = 126; y <= 300; ++y) {
        for (int x = 15; x <= 445; ++x) {
            const Colour colour = colour_at(page, {x, y});
            ASSERT_TRUE(colour == Colour::dark_grey || colour == Colour::black)
                << x << ", " << y << " is colour " << int{index_of(colour)};
        }
    }
    // The corners and the middle of the fan were red once.
    EXPECT_EQ(colour_at(page, {15, 300}), Colour::dark_grey);
    // An entirely black fan would pass the loop above, so these single points show that the grey
    // sweep reached both lower corners and the middle.
    EXPECT_EQ(colour_at(page, {445, 300}), Colour::dark_grey);
    EXPECT_EQ(colour_at(page, {231, 200}), Colour::dark_grey);
}

}  // namespace numerix::testing
