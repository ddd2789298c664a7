// lire as a program against a headless display, with stand-ins for "affiche.exe" and
// "calcul.exe" next to a copy of it: each stand-in notes in "stand_in.log" that it ran and the
// "ch.dat" it found.

#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "browser_fixture.h"
#include "testing/headless.h"
#include "testing/picture.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

class LireProgramTest : public ::testing::Test {
  protected:
    LireProgramTest() {
        namespace fs = std::filesystem;
        fs::copy_file(LIRE_PROGRAM, programs.path() / "lire");
        fs::copy_file(LIRE_STAND_IN, programs.path() / "affiche.exe");
        fs::copy_file(LIRE_STAND_IN, programs.path() / "calcul.exe");
    }

    void write_data(const std::vector<Record>& records) {
        display.files().write(data_file::records, chi_text(records));
        display.files().write(data_file::free_numbers, "1000\r\n");
        display.files().write(data_file::open_record, " 0             0 \r\n");
    }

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

    testing::TempFolder programs;
    testing::HeadlessDisplay display;
};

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

    const std::string record_2 = display.files().read(data_file::hand_over);
    EXPECT_EQ(last_line(record_2), "1,0,2,1,11");
    EXPECT_EQ(log(), "affiche.exe\n" + record_2 + "--\ncalcul.exe\n" + record_2 +
                         "--\ncalcul.exe\n" + record_2 + "--\n");
    EXPECT_EQ(label_colours(display.page(), lire_screen::jouer_frame, Colour::blue),
              std::set<int>{index_of(Colour::cyan)});
    EXPECT_EQ(label_colours(display.page(), lire_screen::question_mark_frame, Colour::blue),
              std::set<int>{index_of(Colour::red)});
    EXPECT_TRUE(display.pointer().visible());

    ASSERT_TRUE(display.click(jouer_point));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    EXPECT_EQ(display.files().read(data_file::open_record), "1,2\r\n");
}

// The closing picture and the panels around it, drawn step by step as the browser's end
// describes them, on a page that starts as the browser's screen does.
void expected_end(Canvas& canvas) {
    const Colour black = Colour::black, blue = Colour::blue;
    canvas.filled_box({24, 100}, {436, 440}, Colour::dark_grey);
    canvas.filled_box({460, 48}, {616, 257}, Colour::dark_grey);
    canvas.line({44, 353}, {417, 353}, black);
    canvas.line({46, 354}, {417, 354}, black);
    canvas.circle({417, 345}, 8, black);
    canvas.circle({418, 346}, 8, black);
    for (Point p : {Point{417, 354}, {420, 353}, {422, 352}, {423, 351}, {424, 350}, {425, 348}}) {
        canvas.plot(p, black);
    }
    canvas.box({45, 338}, {415, 350}, black);
    canvas.box({44, 337}, {416, 351}, blue);
    canvas.box({43, 336}, {417, 352}, blue);
    for (int radius = 8; radius >= 1; --radius) {
        canvas.circle({43, 344}, radius, blue);
        canvas.circle({417, 344}, radius, blue);
    }
    canvas.plot({35, 336}, Colour::dark_grey);
    for (Point p : {Point{39, 339},
                    {38, 340},
                    {41, 340},
                    {39, 342},
                    {42, 343},
                    {42, 345},
                    {39, 346},
                    {38, 348},
                    {41, 348},
                    {39, 349}}) {
        canvas.plot(p, blue);
    }
    canvas.plot({425, 336}, Colour::dark_grey);
    for (Point p : {Point{421, 339},
                    {422, 340},
                    {419, 340},
                    {421, 342},
                    {418, 343},
                    {418, 345},
                    {421, 346},
                    {422, 348},
                    {419, 348},
                    {421, 349}}) {
        canvas.plot(p, blue);
    }
    for (int y = 339; y <= 349; ++y) {
        canvas.line({46, y}, {414, y}, Colour::light_grey);
    }
    canvas.box({45, 338}, {415, 350}, black);
    canvas.line({46, 341}, {414, 341}, Colour::white);
    canvas.filled_box({457, 266}, {619, 420}, black);
    for (int y : {295, 327, 359, 391}) {
        canvas.line({456, y}, {620, y}, Colour::dark_grey);
    }
}

TEST_F(LireProgramTest, retour_draws_the_closing_picture_and_ends) {
    write_data(sample_records({1, 2}));
    auto lire = start_lire();
    auto expected = std::make_unique<PageMemory>();
    std::memcpy(expected->pixels, display.page().pixels, sizeof expected->pixels);
    Canvas canvas{*expected};
    expected_end(canvas);

    ASSERT_TRUE(display.click(retour_point));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    keep_shot("lire_closing_picture");
    for (Rect region : {Rect{24, 100, 436, 440}, Rect{456, 38, 620, 421}}) {
        EXPECT_TRUE(testing::matches_picture(display.page(), {region.left, region.top},
                                             testing::picture_of(*expected, region)));
    }
}

TEST_F(LireProgramTest, escape_during_an_auto_repeat_ends_the_program_at_the_release) {
    write_data(sample_records({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    auto lire = start_lire();
    ASSERT_TRUE(display.move(next_point));
    ASSERT_TRUE(display.press());
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(display.key("escape"));
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(lire.running());
    // Still stepping past the first delay, Escape notwithstanding.
    const std::string shown = display.text_row(24).substr(30);
    ASSERT_TRUE(shown.starts_with("fichier n° ")) << shown;
    EXPECT_GE(std::stoi(shown.substr(std::string("fichier n° ").size())), 3) << shown;
    ASSERT_TRUE(display.release());
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    EXPECT_EQ(display.pixel({46, 341}), index_of(Colour::white));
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
