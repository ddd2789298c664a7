// numerix stats: the record screen on the session's display, and without a display its figures
// as a table or its picture, from the data folder as it is.

#include <gtest/gtest.h>

#include "data/data_set.h"
#include "launcher/launcher.h"
#include "testing/data_set/scores_fixtures.h"
#include "testing/headless/headless.h"

namespace numerix::testing {
namespace {

using namespace std::chrono_literals;

TEST(LaunchArguments, stats_and_its_options) {
    const auto plan = [](std::vector<std::string> arguments) {
        // std::get throws when the parser returned its message instead of a plan, so a refused
        // command line fails the test here.
        return std::get<LaunchPlan>(parse_launch_arguments(arguments));
    };
    EXPECT_EQ(plan({"stats"}).session, Session::stats);
    EXPECT_TRUE(plan({"stats", "--text", "tirages"}).stats_text);
    EXPECT_EQ(plan({"stats", "tirages", "--text"}).data_folder, "tirages");
    // --png takes the next word as its file, so "b.png" is the picture and "tirages" after it is
    // still the data folder.
    EXPECT_EQ(plan({"stats", "--png", "b.png", "tirages"}).stats_png, "b.png");
    EXPECT_EQ(plan({"stats", "--png", "b.png", "tirages"}).data_folder, "tirages");
    // A missing file name, two outputs at once, a browser session asked for text, and each option
    // given to a session other than stats. The first list spells out its type so that the loop can
    // deduce it; the bare braces after it convert to the same type.
    for (const std::vector<std::string>& mistake : {std::vector<std::string>{"stats", "--png"},
                                                    {"stats", "--text", "--png", "b.png"},
                                                    {"--web", "8080", "stats", "--text"},
                                                    {"draw", "--text"},
                                                    {"play", "--png", "b.png"}}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(parse_launch_arguments(mistake)))
            << mistake.back();
    }
}

// A data folder "data" beside where numerix runs, with these lines in "scores.dat".
void make_data_folder(HeadlessDisplay& display, const std::string& scores) {
    std::filesystem::create_directory(display.files() / "data");
    // ASSERT_TRUE leaves only this helper when it fails: the caller's test is marked failed but
    // goes on, without the scores written below.
    ASSERT_TRUE(DataSet{display.files() / "data"}.initialise());
    display.files().write("data/scores.dat", scores);
}

TEST(Stats, text_is_the_figures_of_the_folders_scores_without_a_display) {
    const struct {
        const char* name;
        std::string scores;
        std::vector<std::string> lines;  // lines the table holds
    } cases[] = {
        {"the old form",
         old_form_scores(),
         {"rounds played           3\n", "exact answers           1 (33%)\n",
          "not in this table: 3 rounds of the old form, whose values are unknown\n"}},
        {"the new form",
         history_scores(40),
         {"rounds played           40\n", "the last 30 rounds, oldest first\n"}},
        {"damaged lines", history_scores(20, 6), {"unreadable lines: 4\n"}},
        {"a thousand rounds", history_scores(1000), {"rounds played           1000\n"}},
    };
    // Only part of the table is checked in each case. The old form has one exact answer in three
    // rounds, hence "1 (33%)".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDisplay display;
        // A display for each case gives each its own files, so the folder made for one case is not
        // there for the next.
        make_data_folder(display, c.scores);
        auto stats = display.start("numerix", {"stats", "--text", "data"});
        EXPECT_EQ(stats.wait_for_exit(), 0);
        for (const std::string& line : c.lines) {
            // The newline at the end of each expected text is part of the search: "rounds played
            // 40\n" would not match a count of 400. The spaces between label and figure must match
            // as well.
            EXPECT_NE(stats.output().find(line), std::string::npos) << stats.output();
        }
        EXPECT_EQ(display.clients(), "") << "no program on the display";
    }
}

// The picture is named from where numerix was started, not from the data folder bilan runs in,
// and it is the screen that `numerix stats` shows.
TEST(Stats, png_is_the_screen_that_stats_shows) {
    HeadlessDisplay display;
    // Both runs below read this one folder, so picture and screen are drawn from the same scores.
    make_data_folder(display, history_scores(40, 9));
    auto picture = display.start("numerix", {"stats", "--png", "bilan.png", "data"});
    EXPECT_EQ(picture.wait_for_exit(), 0) << picture.output();
    ASSERT_TRUE(display.files().contains("bilan.png"));
    EXPECT_FALSE(display.files().contains("data/bilan.png"));

    auto shown = display.start("numerix", {"stats", "./data"});
    // The shot has to wait until the display is idle, or it could catch the screen before it is
    // fully drawn.
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << shown.output();
    ASSERT_TRUE(display.shot(display.files() / "screen.png"));
    // The files are compared byte for byte, so the two PNGs must be encoded alike, not just show
    // the same pixels. Comparing inside EXPECT_TRUE keeps their binary contents out of a failure
    // message.
    EXPECT_TRUE(display.files().read("screen.png") == display.files().read("bilan.png"))
        << "the picture is the screen";
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(shown.wait_for_exit(15s), 0) << shown.output();
}

TEST(Stats, without_a_data_set_or_a_file_to_write_it_says_so_in_one_line) {
    HeadlessDisplay display;
    // Each case fails for one reason: "empty" exists but holds no data set, "missing" is never
    // created, and "data" is complete, so that only the picture's folder is at fault.
    std::filesystem::create_directory(display.files() / "empty");
    make_data_folder(display, old_form_scores());
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"stats", "--text", "empty"}, "numerix: empty holds no data set"},
        {{"stats", "--png", "b.png", "./missing"}, "numerix: ./missing is no data folder"},
        {{"stats", "--png", "no-such-folder/b.png", "data"}, "bilan: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        auto stats = display.start("numerix", c.arguments);
        EXPECT_EQ(stats.wait_for_exit(), 1);
        const std::string said = stats.output();
        // Position 0 means that nothing is printed before the message, and the single newline
        // counted below means that nothing follows it on a second line.
        EXPECT_EQ(said.find(c.said), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // Being refused must leave the disk alone: the empty folder stays empty and the missing one is
    // not created.
    EXPECT_TRUE(std::filesystem::is_empty(display.files() / "empty")) << "no data set made";
    EXPECT_FALSE(display.files().contains("missing"));
}

}  // namespace
}  // namespace numerix::testing
