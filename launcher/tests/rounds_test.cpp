// Rounds and draws through the numerix command: `numerix play` with --keep, an abandoned round,
// and `numerix draw` dealing new draws into the data set.

#include <gtest/gtest.h>

#include <map>

#include "data/data_set.h"
#include "data/scores.h"
#include "launcher/launcher.h"
#include "solver/solver.h"
#include "testing/headless.h"

namespace numerix::testing {
namespace {

using namespace std::chrono_literals;

constexpr Point ouvrir{148, 360};
constexpr Point jouer{530, 115};
constexpr Point retour{540, 145};

// A data set in `folder` holding the draws, as Records 1, 2 ...
void make_data_set(const std::filesystem::path& folder, const std::vector<Draw>& draws) {
    std::filesystem::create_directories(folder);
    DataSet data{folder};
    ASSERT_TRUE(data.initialise());
    for (const Draw& draw : draws) {
        Record record;
        record.digits = {draw.target / 100, draw.target / 10 % 10, draw.target % 10};
        std::copy(draw.values.begin(), draw.values.end(), record.values.begin());
        ASSERT_TRUE(data.save_new(record));
    }
}

::testing::AssertionResult act(HeadlessDisplay& display, std::initializer_list<const char*> keys,
                               std::chrono::milliseconds settle = 50ms) {
    for (const char* key : keys) {
        if (auto done = display.key(key); !done) {
            return done << " (" << key << ")";
        }
        if (auto idle = display.wait_idle(settle, 15s); !idle) {
            return idle << " (after " << key << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult choose_first_record(HeadlessDisplay& display) {
    for (Point p : {ouvrir, jouer}) {
        if (auto done = display.click(p); !done) {
            return done;
        }
        if (auto idle = display.wait_idle(300ms, 15s); !idle) {
            return idle;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Rounds, play_counts_only_rounds_played_to_their_end_and_keep_leaves_the_draw) {
    HeadlessDisplay display;
    make_data_set(display.folder() / "data", {{{100, 75, 50, 25, 3, 6}, 357}});
    const std::string records = display.files().read("data/chi.dat");
    auto session = display.start("numerix", {"play", "--keep", "data"});
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();

    // Abandoned with Escape: nothing written, nothing counted, lire again.
    ASSERT_TRUE(choose_first_record(display));
    ASSERT_TRUE(act(display, {"kp1", "escape"}, 300ms)) << session.output();
    EXPECT_FALSE(display.files().contains("data/scores.dat"));

    // Ended with Enter after 100 x 3 = 300, 300 + 50 = 350: 7 away, 5 points.
    ASSERT_TRUE(choose_first_record(display));
    ASSERT_TRUE(act(display, {"kp1", "kp*", "kp5", "kp1", "kp+", "kp3", "enter"}));
    const std::string scores = display.files().read("data/scores.dat");
    EXPECT_EQ(scores.substr(0, scores.rfind(',')), "1,357,350,5,2") << scores;
    ASSERT_TRUE(act(display, {"a"}, 300ms)) << session.output();

    ASSERT_TRUE(display.click(retour));
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();
    EXPECT_EQ(display.files().read("data/chi.dat"), records) << "--keep keeps the draw";
    EXPECT_NE(session.output().find("numerix: 1 round, 5 points\n"), std::string::npos)
        << session.output();
}

// The draws of "chi.dat" after the placeholder.
std::vector<Draw> saved_draws(const std::filesystem::path& folder) {
    Result<std::vector<Record>> records = DataSet{folder}.records();
    EXPECT_TRUE(records);
    std::vector<Draw> draws;
    for (const Record& record : *records) {
        if (record.number != 0) {
            draws.push_back({{record.values.begin(), record.values.begin() + 6},
                             record.digits[0] * 100 + record.digits[1] * 10 + record.digits[2]});
        }
    }
    return draws;
}

TEST(Draw, deals_draws_from_the_cards_of_the_game_and_saves_each_as_entry_does) {
    HeadlessDisplay display;
    auto draw = display.start("numerix", {"draw", "40", "--large", "3", "--seed", "5", "./data"});
    EXPECT_EQ(draw.wait_for_exit(15s), 0) << draw.output();
    const std::vector<Draw> draws = saved_draws(display.folder() / "data");
    ASSERT_EQ(draws.size(), 40u);
    for (const Draw& d : draws) {
        std::map<int, int> copies;
        int large = 0;
        for (int value : d.values) {
            EXPECT_TRUE(is_game_value(value)) << value;
            ++copies[value];
            large += value > 10 ? 1 : 0;
        }
        for (const auto& [value, count] : copies) {
            EXPECT_LE(count, value <= 10 ? 2 : 1) << "value " << value << " dealt too often";
        }
        EXPECT_EQ(large, 3);
        EXPECT_GE(d.target, 100);
        EXPECT_LE(d.target, 999);
    }
    // Saved in layout B, numbered 1 to 40, each said as it is saved.
    const std::string records = display.files().read("data/chi.dat");
    EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 16 + 40 * 28);
    EXPECT_NE(draw.output().find("numerix: record 40 saved: "), std::string::npos) << draw.output();

    // The same seed deals the same draws.
    auto again = display.start("numerix", {"draw", "40", "--large", "3", "--seed", "5", "./more"});
    EXPECT_EQ(again.wait_for_exit(15s), 0) << again.output();
    EXPECT_EQ(display.files().read("more/chi.dat"), records);
}

TEST(Draw, solvable_draws_have_an_exact_answer_and_freed_numbers_come_first) {
    HeadlessDisplay display;
    make_data_set(display.folder() / "data",
                  {{{1, 2, 3, 4, 5, 6}, 100}, {{1, 2, 3, 4, 5, 6}, 101}});
    ASSERT_TRUE(DataSet{display.folder() / "data"}.remove(1));
    auto draw = display.start("numerix",
                              {"draw", "12", "--large", "0", "--solvable", "--seed", "3", "data"});
    EXPECT_EQ(draw.wait_for_exit(15s), 0) << draw.output();
    EXPECT_EQ(draw.output().rfind("numerix: record 1 saved: ", 0), 0u) << draw.output();
    const std::vector<Draw> draws = saved_draws(display.folder() / "data");
    ASSERT_EQ(draws.size(), 13u);
    Solver solver;
    for (std::size_t i = 1; i < draws.size(); ++i) {
        EXPECT_TRUE(solver.best_answer(draws[i]).exact) << draws[i].target;
    }
}

TEST(Draw, stops_with_a_clear_message_when_no_record_number_is_left) {
    HeadlessDisplay display;
    make_data_set(display.folder() / "data", {});
    Record last;
    last.digits = {1, 2, 3};
    last.values = {1, 2, 3, 4, 5, 6};
    last.number = 998;
    display.files().write("data/chi.dat",
                          display.files().read("data/chi.dat") + record_text(last, Layout::b));
    auto draw = display.start("numerix", {"draw", "3", "data"});
    EXPECT_EQ(draw.wait_for_exit(15s), 1) << draw.output();
    EXPECT_NE(draw.output().find("numerix: record 999 saved"), std::string::npos);
    EXPECT_NE(draw.output().find("numerix: no record number is left (999 is taken and none is "
                                 "free); 1 of 3 draws saved"),
              std::string::npos)
        << draw.output();
    EXPECT_EQ(saved_draws(display.folder() / "data").size(), 2u);
}

TEST(LaunchArguments, play_draw_and_their_options) {
    struct Case {
        std::vector<std::string> arguments;
        Session session;
        std::filesystem::path folder;
        bool keep;
        DrawOrder draw;
    };
    const Case cases[] = {
        {{"--keep"}, Session::whole, "numerix-data", true, {}},
        {{"play"}, Session::play, "numerix-data", false, {}},
        {{"play", "./t", "--keep"}, Session::play, "./t", true, {}},
        {{"draw"}, Session::draw, "numerix-data", false, {}},
        {{"draw", "12", "x/"}, Session::draw, "x/", false, {12, 2, false, std::nullopt}},
        {{"draw", "--solvable", "--large", "0", "--seed", "77", "5"},
         Session::draw,
         "numerix-data",
         false,
         {5, 0, true, 77}},
        {{"draw", "./9"}, Session::draw, "./9", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        auto plan = parse_launch_arguments(c.arguments);
        ASSERT_TRUE(std::holds_alternative<LaunchPlan>(plan)) << std::get<std::string>(plan);
        const LaunchPlan& got = std::get<LaunchPlan>(plan);
        EXPECT_EQ(got.session, c.session);
        EXPECT_EQ(got.data_folder, c.folder);
        EXPECT_EQ(got.keep, c.keep);
        EXPECT_EQ(got.draw.count, c.draw.count);
        EXPECT_EQ(got.draw.large, c.draw.large);
        EXPECT_EQ(got.draw.solvable, c.draw.solvable);
        EXPECT_EQ(got.draw.seed, c.draw.seed);
    }
}

TEST(LaunchArguments, options_of_another_session_or_without_their_value_are_refused) {
    struct Case {
        std::vector<std::string> arguments;
        const char* mistake;
    };
    const Case cases[] = {
        {{"entry", "--keep"}, "unknown option --keep"},
        {{"play", "--solvable"}, "unknown option --solvable"},
        {{"draw", "--keep"}, "unknown option --keep"},
        {{"draw", "--large", "5"}, "--large needs a number of large cards from 0 to 4"},
        {{"draw", "--large"}, "--large needs a number of large cards from 0 to 4"},
        {{"draw", "--seed", "x"}, "--seed needs a whole number"},
        {{"draw", "0"}, "the number of draws is 1 to 999, not 0"},
        {{"draw", "1000"}, "the number of draws is 1 to 999, not 1000"},
        {{"draw", "-3", "./d"}, "the number of draws is 1 to 999, not -3"},
        {{"draw", "3", "a/", "b/"}, "too many arguments"},
        {{"--web", "8080", "draw"}, "draw needs no display: --web is for the sessions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        auto plan = parse_launch_arguments(c.arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(plan));
        EXPECT_EQ(std::get<std::string>(plan).rfind(c.mistake, 0), 0u)
            << std::get<std::string>(plan);
    }
}

TEST(Tally, counts_rounds_and_points_in_plain_words) {
    EXPECT_EQ(tally_line({0, 0}), "numerix: 0 rounds, 0 points");
    EXPECT_EQ(tally_line({1, 10}), "numerix: 1 round, 10 points");
    EXPECT_EQ(tally_line({3, 24}), "numerix: 3 rounds, 24 points");
}

}  // namespace
}  // namespace numerix::testing
