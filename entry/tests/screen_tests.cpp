// The screen as the set-up leaves it.

#include <gtest/gtest.h>

#include "entry_run.h"
#include "testing/pictures/picture.h"
#include "toolkit/glyphs.h"

namespace numerix::testing {
namespace {

TEST(StartUpScreen, the_panel_words_are_dark_grey_with_a_blue_dot_at_each_anchor) {
    EntryRun run;
    // No input has been queued, so the run stops at the program's first wait and the page holds
    // what the set-up drew.
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    for (const Point anchor : {Point{500, 44}, {500, 74}, {500, 104}, {500, 134}, {500, 194}}) {
        EXPECT_EQ(run.pixel(anchor), index_of(Colour::blue)) << anchor.x << ", " << anchor.y;
    }
    EXPECT_TRUE(
        glyph_in_colour(run.device.page(), word_glyph_enregistrer, {500, 134}, Colour::dark_grey));
    EXPECT_TRUE(
        glyph_in_colour(run.device.page(), question_mark_glyph, {580, 44}, Colour::dark_grey));
}

TEST(StartUpScreen, the_value_slots_are_not_drawn_until_a_value_is_placed) {
    EntryRun run;
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    // Covers the band of the slots, 343 by 31 pixels. ASSERT stops at the first wrong pixel, where
    // EXPECT could report over ten thousand.
    for (int y = 305; y <= 335; ++y) {
        for (int x = 55; x <= 397; ++x) {
            ASSERT_EQ(run.pixel({x, y}), index_of(Colour::dark_grey)) << x << ", " << y;
        }
    }
}

TEST(StartUpScreen, the_digit_display_is_outlined_in_brown_around_three_black_cells) {
    EntryRun run;
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    // The top-left corner of the display, across the first divider (x = 220).
    EXPECT_TRUE(matches_picture(run.device.page(), {199, 214}, R"(
        8888888888888888888888888
        8666666666666666666666666
        8600000000000000000006000
        8600000000000000000006000
    )"));
}

TEST(StartUpScreen, is_the_screen_kept_beside_the_tests) {
    EntryRun run;
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    const auto kept = read_page_png(std::filesystem::path{NUMERIX_SOURCE_DIR} /
                                    "entry/tests/start_up_screen.png");
    // An unreadable file gives no picture, and the next statement dereferences it.
    ASSERT_TRUE(kept);
    // The failure file has a name of its own, so it does not overwrite those of the whole-program
    // tests when both fail.
    EXPECT_TRUE(
        page_matches(page_pixels(run.device.page()), *kept, "entry-start-up-in-process.png"));
}

}  // namespace
}  // namespace numerix::testing
