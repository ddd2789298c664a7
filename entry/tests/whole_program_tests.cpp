// The real entry against a headless display, from a data set made by initdata, driven by
// numerix-ctl as a person would drive it with the mouse.

#include <gtest/gtest.h>

#include <string>

#include "data/record.h"
#include "entry_run.h"
#include "testing/headless/headless.h"
#include "testing/pictures/picture.h"
#include "toolkit/glyphs.h"

namespace numerix::testing {
namespace {

// Where the start-up screen is kept. After a deliberate change of the screen or of a glyph, a
// failing comparison leaves the new screen in picture-failures/ of the test's folder: look at it,
// then copy it here.
const std::filesystem::path start_up_screen =
    std::filesystem::path{NUMERIX_SOURCE_DIR} / "entry/tests/start_up_screen.png";

::testing::AssertionResult ctl_ok(const CtlRun& run) {
    if (run.status == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "numerix-ctl: " << run.err;
}

// One click through numerix-ctl, then until entry waits for the mouse again.
::testing::AssertionResult click(HeadlessDisplay& display, Point p) {
    // A click that could not be sent is returned at once; waiting after it would only hide the
    // reason. Use this only for clicks after which entry keeps running.
    if (auto clicked = ctl_ok(display.ctl({"click", std::to_string(p.x), std::to_string(p.y)}));
        !clicked) {
        return clicked;
    }
    return display.wait_idle();
}

// Must return void, because ASSERT_TRUE leaves the function with a plain return. A failure
// therefore ends compose but not the test that called it, which goes on to its own checks.
void compose(HeadlessDisplay& display, std::initializer_list<int> values,
             std::initializer_list<int> digits) {
    for (const int value : values) {
        ASSERT_TRUE(click(display, value_button_point(value)));
    }
    for (const int digit : digits) {
        ASSERT_TRUE(click(display, digit_key_point(digit)));
    }
}

// The sixteen lines of the record initdata writes: one with three zeros, eleven with one zero,
// three table rows of five zeros and a last single zero.
std::string placeholder_lines() {
    // Each " 0 " takes three columns, so eleven blanks start the next number 14 columns after the
    // previous one.
    const std::string zone_gap(11, ' ');
    const std::string zeros_in_zones = " 0 " + zone_gap + " 0 " + zone_gap + " 0 ";
    const std::string table_row =
        " 0 " + zone_gap + " 0 " + zone_gap + " 0 " + zone_gap + " 0 " + zone_gap + " 0 \r\n";
    std::string text = zeros_in_zones + "\r\n";
    for (int value = 1; value <= 11; ++value) {
        text += " 0 \r\n";
    }
    return text + table_row + table_row + table_row + " 0 \r\n";
}

TEST(WholeProgram, two_draws_composed_with_the_mouse_are_saved_and_fin_ends_the_program) {
    HeadlessDisplay display;
    // initdata must have ended before entry starts, because entry needs the files it makes.
    ASSERT_EQ(display.start("initdata").wait_for_exit(), 0);
    auto entry = display.start("entry");
    // The first click may be sent only once entry is waiting for the mouse.
    ASSERT_TRUE(display.wait_idle());

    // The value 3 is clicked twice on purpose: a draw may hold the same value more than once, and
    // both must reach the file.
    compose(display, {25, 100, 3, 3, 7, 50}, {8, 0, 4});
    ASSERT_TRUE(click(display, entrer_point));
    const std::string first = appended_lines({8, 0, 4}, {25, 100, 3, 3, 7, 50}, 1);
    EXPECT_EQ(display.files().read("chi.dat"), placeholder_lines() + first);
    EXPECT_EQ(display.text_row(20), std::string(62, ' ') + "enregistré");
    EXPECT_EQ(display.text_row(23), std::string(61, ' ') + "fichier n° 1");
    // The indexes count from 0, so this is row 23, column 74. The number ends in column 73: 61
    // blanks and twelve characters. The expected row text above ends at the number, so the blank
    // needs its own check.
    EXPECT_EQ(display.page().text[22][73].character, ' ') << "the blank after the number";

    // The second draw goes through the same process, so it shows that Encore really makes entry
    // ready again and that the next number is 2.
    ASSERT_TRUE(click(display, encore_point));
    compose(display, {1, 2, 4, 8, 9, 10}, {5, 6, 7});
    ASSERT_TRUE(click(display, entrer_point));
    EXPECT_EQ(display.files().read("chi.dat"),
              placeholder_lines() + first + appended_lines({5, 6, 7}, {1, 2, 4, 8, 9, 10}, 2));
    EXPECT_EQ(display.text_row(23), std::string(61, ' ') + "fichier n° 2");

    // Sent without the waiting of click(): Fin ends entry, which then never waits for the mouse
    // again.
    ASSERT_TRUE(
        ctl_ok(display.ctl({"click", std::to_string(fin_point.x), std::to_string(fin_point.y)})));
    EXPECT_EQ(entry.wait_for_exit(), 0) << entry.output();
    const auto jouer = [](Canvas& canvas) { word_glyph_jouer(canvas, JouerPlacement::panel_word); };
    EXPECT_TRUE(glyph_in_colour(display.page(), jouer, {500, 44}, Colour::cyan));
    EXPECT_TRUE(glyph_in_colour(display.page(), word_glyph_quitter, {500, 74}, Colour::cyan));
    EXPECT_TRUE(glyph_in_colour(display.page(), word_glyph_fichiers, {500, 104}, Colour::cyan));
    EXPECT_TRUE(glyph_in_colour(display.page(), word_glyph_enregistrer, {500, 134}, Colour::cyan));
    // The complete list of names also shows that no working file of a save is left in the folder.
    EXPECT_EQ(display.files().file_names(),
              (std::vector<std::string>{"chi.dat", "fisup.dat", "oldch.dat", "ouv.dat", "sol.dat",
                                        "sol2.dat"}));
}

// The digit cells are blank after "Encore": Enter saved the previous draw's digits once (463,
// then 163), and 100 right after start-up.
TEST(WholeProgram, enter_with_blank_digit_cells_sounds_the_refusal_and_saves_nothing) {
    HeadlessDisplay display;
    ASSERT_EQ(display.start("initdata").wait_for_exit(), 0);
    auto entry = display.start("entry");
    ASSERT_TRUE(display.wait_idle());
    // Only the values are given; the digits follow after the first Enter, which must be refused
    // without disturbing the values already placed.
    compose(display, {25, 100, 3, 3, 7, 50}, {});
    ASSERT_TRUE(display.key("enter"));
    ASSERT_TRUE(display.wait_idle());
    compose(display, {}, {4, 6, 3});
    ASSERT_TRUE(click(display, entrer_point));
    // Read before Encore, so that the second refused Enter can be checked against exactly what the
    // one good save left.
    const std::string saved = display.files().read("chi.dat");

    ASSERT_TRUE(click(display, encore_point));
    compose(display, {1, 2, 4, 8, 9, 10}, {});
    ASSERT_TRUE(display.key("enter"));
    ASSERT_TRUE(display.wait_idle());
    // One tone for the Enter in the first entry and one for the Enter after Encore; the click on
    // Entrer between them adds none.
    EXPECT_EQ(display.tones(), (std::vector<ToneRecord>{{70, 10}, {70, 10}}));
    EXPECT_EQ(display.files().read("chi.dat"), saved);
    EXPECT_EQ(saved, placeholder_lines() + appended_lines({4, 6, 3}, {25, 100, 3, 3, 7, 50}, 1));
    // A refused Enter leaves entry running, so it has to be ended here before its exit status can
    // be awaited.
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(entry.wait_for_exit(), 0) << entry.output();
}

TEST(WholeProgram, the_start_up_screen_is_the_one_kept) {
    HeadlessDisplay display;
    ASSERT_EQ(display.start("initdata").wait_for_exit(), 0);
    auto entry = display.start("entry");
    ASSERT_TRUE(display.wait_idle());

    const auto kept = read_page_png(start_up_screen);
    ASSERT_TRUE(kept) << start_up_screen << " cannot be read";
    // Page and shot are both held against the kept picture, under different failure names, so a
    // failure tells whether the drawing or the shot is wrong.
    EXPECT_TRUE(page_matches(page_pixels(display.page()), *kept, "entry-start-up-actual.png"));
    // The shot numerix-ctl takes is the same picture.
    const auto shot = display.folder() / "shot.png";
    ASSERT_TRUE(ctl_ok(display.ctl({"shot", shot.string()})));
    const auto taken = read_page_png(shot);
    ASSERT_TRUE(taken) << "the shot cannot be read";
    EXPECT_TRUE(page_matches(*taken, *kept, "entry-start-up-shot.png"));
    EXPECT_TRUE(display.pointer().visible());

    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(entry.wait_for_exit(), 0);
}

TEST(WholeProgram, with_no_number_left_the_tone_sounds_and_the_program_ends) {
    HeadlessDisplay display;
    ASSERT_EQ(display.start("initdata").wait_for_exit(), 0);
    // Only the number matters here: 999 is the last that can be given, and the rest of the record
    // keeps its default contents.
    Record last;
    last.number = 999;
    const std::string records = display.files().read("chi.dat") + record_text(last, Layout::a);
    // Written before entry starts, so the record is there whenever entry reads the file. The same
    // text serves below to show that nothing was appended.
    display.files().write("chi.dat", records);
    auto entry = display.start("entry");
    ASSERT_TRUE(display.wait_idle());

    compose(display, {1, 2, 3, 4, 5, 6}, {1, 2, 3});
    // The refusal ends the program, so this click too is sent without waiting for entry to be
    // idle.
    ASSERT_TRUE(ctl_ok(
        display.ctl({"click", std::to_string(entrer_point.x), std::to_string(entrer_point.y)})));
    EXPECT_EQ(entry.wait_for_exit(), 0) << entry.output();
    EXPECT_EQ(display.tones(), (std::vector<ToneRecord>{{70, 10}}));
    EXPECT_EQ(display.files().read("chi.dat"), records);
    EXPECT_EQ(display.files().read("fisup.dat"), "1000\r\n");
}

// Started by hand where the data set is not whole, entry stops before anything can be composed:
// a whole draw was once lost at its save.
TEST(WholeProgram, without_a_free_number_list_it_stops_before_its_screen_saying_how_to_make_one) {
    HeadlessDisplay display;
    ASSERT_EQ(display.start("initdata").wait_for_exit(), 0);
    // Everything else initdata made stays in place, so the stop can only be due to this one file.
    std::filesystem::remove(display.folder() / "fisup.dat");
    auto entry = display.start("entry");
    EXPECT_EQ(entry.wait_for_exit(), 1);
    // The first line names the file and the system's reason, the second tells the user what to
    // run. The whole output is compared, so any extra line fails the test.
    EXPECT_EQ(entry.output(),
              "entry: fisup.dat: cannot open: No such file or directory\n"
              "entry: to make a data set here, run initdata, or start the suite with numerix\n");
    EXPECT_EQ(display.text_row(30), "") << "nothing drawn";
}

}  // namespace
}  // namespace numerix::testing
