// lire as a program against a headless display, with stand-ins for "affiche.exe" and
// "calcul.exe" next to a copy of it: each stand-in notes in "stand_in.log" that it ran and the
// "ch.dat" it found.

#include <filesystem>

#include "lire_fixture.h"
#include "testing/headless/headless.h"
#include "testing/pictures/picture.h"

namespace numerix {
namespace {

// Keeps two folders apart: the copied programs in one, the data files and "stand_in.log" in the
// display's own. Tests read results from the second through display.files().
class LireProgramTest : public ::testing::Test {
  protected:
    LireProgramTest() {
        namespace fs = std::filesystem;
        fs::copy_file(LIRE_PROGRAM, programs.path() / "lire");
        fs::copy_file(LIRE_STAND_IN, programs.path() / "affiche.exe");
        fs::copy_file(LIRE_STAND_IN, programs.path() / "calcul.exe");
    }

    void write_data(const std::vector<Record>& records) {
        testing::write_data_set(display.folder(),
                                {.records = testing::in_layout(records, Layout::a)});
    }

    // Returns once the display is idle, so a test's first key or click meets a finished start-up
    // screen. The data must be written before this call. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    testing::RunningProgram start_lire() {
        auto lire = display.start((programs.path() / "lire").string());
        EXPECT_TRUE(display.wait_idle());
        return lire;
    }

    std::string log() {
        return display.files().contains("stand_in.log") ? display.files().read("stand_in.log") : "";
    }

    // Keeps a shot of the screen beside the test, to look at.
    void keep_shot(const std::string& name) {
        EXPECT_TRUE(display.shot(std::filesystem::current_path() / (name + ".png"), true));
    }

    // Declared before the display and therefore destroyed after it.
    testing::TempFolder programs;
    testing::HeadlessDisplay display;
};

// The right arrow moves from record 1 to 2 before "Ouvrir", so every hand-over below is about
// record 2.
TEST_F(LireProgramTest, ouvrir_the_question_mark_f1_and_jouer_hand_the_record_on) {
    write_data(sample_records({1, 2, 3}));
    auto lire = start_lire();
    keep_shot("lire_start_up");
    EXPECT_TRUE(display.pointer().visible());
    ASSERT_TRUE(display.key("right"));
    ASSERT_TRUE(display.wait_idle());
    ASSERT_TRUE(display.click(ouvrir_point));
    ASSERT_TRUE(display.wait_idle());
    keep_shot("lire_shown");
    ASSERT_TRUE(display.click(question_mark_point));
    ASSERT_TRUE(display.wait_idle());
    ASSERT_TRUE(display.key("f1"));
    ASSERT_TRUE(display.wait_idle());

    // For number 2 the sample digits are 2 / 100 + 1 = 1, then 0, then 2. Mode 1 and the fixed 11
    // follow, which gives "1,0,2,1,11".
    const std::string record_2 = display.files().read(data_file::hand_over);
    EXPECT_EQ(last_line(record_2), "1,0,2,1,11");
    // Three runs in order: "Ouvrir", the question mark, F1. The same text is expected each time,
    // because a calculation leaves the hand-over as the showing wrote it, mode included.
    EXPECT_EQ(log(), "affiche.exe\n" + record_2 + "--\ncalcul.exe\n" + record_2 +
                         "--\ncalcul.exe\n" + record_2 + "--\n");
    EXPECT_EQ(label_colours(display.page(), lire_screen::jouer_frame, Colour::blue),
              std::set<int>{index_of(Colour::cyan)});
    EXPECT_EQ(label_colours(display.page(), lire_screen::question_mark_frame, Colour::blue),
              std::set<int>{index_of(Colour::red)});
    EXPECT_TRUE(display.pointer().visible());

    // Playing ends the program, so the test waits for the exit and not for an idle display.
    ASSERT_TRUE(display.click(jouer_point));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    EXPECT_EQ(display.files().read(data_file::open_record), "1,2\r\n");
}

// J, typed as a laptop's keyboard types it, plays the record shown as "Jouer" does, and only
// once a record is shown.
TEST_F(LireProgramTest, j_plays_the_record_shown_as_jouer_does) {
    write_data(sample_records({1, 2, 3}));
    auto lire = start_lire();
    // Both cases of the letter are tried while no record is open, and neither may end the program
    // or name a record in the file.
    ASSERT_EQ(display.ctl({"type", "jJ"}).status, 0);
    ASSERT_TRUE(display.wait_idle());
    EXPECT_TRUE(lire.running()) << "nothing is shown yet";
    EXPECT_EQ(display.files().read(data_file::open_record), " 0             0 \r\n");
    // Right then Enter opens record 2, after which the same letter ends the program and leaves
    // "1,2".
    ASSERT_TRUE(display.key("right"));
    ASSERT_TRUE(display.key("enter"));
    ASSERT_TRUE(display.wait_idle());
    ASSERT_EQ(display.ctl({"type", "J"}).status, 0);
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    EXPECT_EQ(display.files().read(data_file::open_record), "1,2\r\n");
}

TEST_F(LireProgramTest, retour_draws_the_closing_picture_and_ends) {
    write_data(sample_records({1, 2}));
    auto lire = start_lire();
    ASSERT_TRUE(display.click(retour_point));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    const auto kept = testing::read_page_png(std::filesystem::path{NUMERIX_SOURCE_DIR} /
                                             "lire/tests/closing_picture.png");
    // Has to stop the test on failure, as the picture is dereferenced next.
    ASSERT_TRUE(kept);
    EXPECT_TRUE(testing::page_matches(testing::page_pixels(display.page()), *kept,
                                      "lire-closing-picture.png"));
}

TEST_F(LireProgramTest, an_external_program_that_cannot_start_is_reported_and_lire_goes_on) {
    write_data(sample_records({1}));
    std::filesystem::remove(programs.path() / "affiche.exe");
    auto lire = start_lire();
    ASSERT_TRUE(display.key("enter"));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_TRUE(lire.running());
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(lire.wait_for_exit(), 0);
    EXPECT_NE(lire.output().find("affiche.exe"), std::string::npos) << lire.output();
}

}  // namespace
}  // namespace numerix
