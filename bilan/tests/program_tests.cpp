// bilan as a program on a headless display and without one: its screen and its --png picture
// are the same page, a click or any key leaves, and a file it cannot read is its failure report.

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/data_set.h"
#include "testing/data_set/scores_fixtures.h"
#include "testing/headless/headless.h"
#include "testing/pictures/picture.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// The screen's page, as the display shows it, and the picture of --png in the same folder.
void expect_png_is_the_screen(testing::HeadlessDisplay& display, const std::string& name) {
    ASSERT_TRUE(display.shot(display.files() / "screen.png"));
    auto png = display.start("bilan", {"--png", (display.files() / "bilan.png").string()});
    ASSERT_EQ(png.wait_for_exit(), 0) << png.output();
    const auto screen = testing::read_page_png(display.files() / "screen.png");
    const auto picture = testing::read_page_png(display.files() / "bilan.png");
    ASSERT_TRUE(screen && picture);
    EXPECT_TRUE(testing::page_matches(*picture, *screen, name + ".png"));
}

TEST(BilanProgram, its_screen_is_the_png_picture_and_any_key_leaves) {
    const struct {
        const char* name;
        std::string scores;  // none: no "scores.dat"
        const char* shown;
        int row;
    } cases[] = {
        {"no file", "", "aucune partie jouée", 14},
        {"the old form", testing::old_form_scores(), "parties jouées      3", 6},
        {"the new form", testing::history_scores(40), "parties jouées      40", 6},
        {"damaged lines", testing::history_scores(20, 6), "lignes illisibles : 4", 28},
        {"a thousand rounds", testing::history_scores(1000), "parties jouées      1000", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::HeadlessDisplay display;
        ASSERT_TRUE(DataSet{display.folder()}.initialise());
        if (!c.scores.empty()) {
            display.files().write("scores.dat", c.scores);
        }
        auto bilan = display.start("bilan");
        ASSERT_TRUE(display.wait_idle()) << bilan.output();
        EXPECT_NE(display.text_row(c.row).find(c.shown), std::string::npos)
            << display.text_row(c.row);
        expect_png_is_the_screen(display, c.name);
        if (std::string_view{c.name} == "the new form") {
            if (const char* folder = std::getenv("NUMERIX_SCREENSHOTS")) {
                EXPECT_TRUE(display.shot(std::filesystem::path{folder} / "bilan.png"));
            }
        }
        ASSERT_TRUE(display.key("kp5"));
        EXPECT_EQ(bilan.wait_for_exit(), 0) << bilan.output();
        EXPECT_EQ(display.files().contains("scores.dat") ? display.files().read("scores.dat") : "",
                  c.scores)
            << "it writes nothing";
    }
}

TEST(BilanProgram, a_left_or_right_click_anywhere_leaves) {
    for (const std::uint16_t button : {mouse_button::left, mouse_button::right}) {
        testing::HeadlessDisplay display;
        ASSERT_TRUE(DataSet{display.folder()}.initialise());
        display.files().write("scores.dat", testing::history_scores(5));
        auto bilan = display.start("bilan");
        ASSERT_TRUE(display.wait_idle()) << bilan.output();
        ASSERT_TRUE(display.click({320, 300}, button));
        EXPECT_EQ(bilan.wait_for_exit(), 0) << bilan.output();
    }
}

// A "scores.dat" that cannot be read: the usual report, on the screen's bottom row and on
// standard error, and status 1; without a display, one line.
TEST(BilanProgram, a_file_it_cannot_read_is_reported_and_ends_it_with_status_1) {
    testing::HeadlessDisplay display;
    ASSERT_TRUE(DataSet{display.folder()}.initialise());
    std::filesystem::create_directory(display.files() / "scores.dat");
    auto bilan = display.start("bilan");
    EXPECT_EQ(bilan.wait_for_exit(), 1);
    EXPECT_NE(bilan.output().find("bilan: scores.dat: "), std::string::npos) << bilan.output();
    EXPECT_NE(display.text_row(30).find("bilan: scores.dat: "), std::string::npos);
    auto text = display.start("bilan", {"--text"});
    EXPECT_EQ(text.wait_for_exit(), 1);
    const std::string said = text.output();
    EXPECT_EQ(said.find("bilan: scores.dat: "), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace numerix
