// Rounds and draws through the numerix command: `numerix rounds` with --keep, an abandoned round,
// two sessions on one data folder, a choice that outlives its record, and `numerix draw` dealing
// new draws into the data set.

#include <gtest/gtest.h>

#include <map>

#include "data/data_set.h"
#include "data/puzzle_record.h"
#include "data/scores.h"
#include "launcher/launcher.h"
#include "solver/solver.h"
#include "testing/data_set/data_set_files.h"
#include "testing/headless/headless.h"

namespace numerix::testing {
namespace {

using namespace std::chrono_literals;

// Places on the screen that the tests click, in the coordinates of display.click. They must follow
// the buttons the programs draw: if a button moves, the click lands elsewhere and the test fails
// later, at a wait or a comparison.
constexpr Point ouvrir{148, 360};
constexpr Point effacer{140, 387};
constexpr Point renumber{537, 245};
constexpr Point jouer{530, 115};
constexpr Point retour{540, 145};

// A data set in `folder` holding the draws, as Records 1, 2 ...
void make_data_set(const std::filesystem::path& folder, const std::vector<Puzzle>& puzzles) {
    // This succeeds when the folder exists already, so a test may pass the display's own folder as
    // well as a "data" folder below it.
    std::filesystem::create_directories(folder);
    testing::DataSetFiles files;
    for (const Puzzle& puzzle : puzzles) {
        Record record = record_of(puzzle);
        // The number is taken before the record is added, so the first draw sees an empty list and
        // becomes Record 1. An empty list of puzzles gives a data set with no draw in it.
        record.number = static_cast<int>(files.records.size()) + 1;
        files.records.emplace_back(record, Layout::b);  // as entry saves it
    }
    testing::write_data_set(folder, files);
}

::testing::AssertionResult act(HeadlessDisplay& display, std::initializer_list<const char*> keys,
                               std::chrono::milliseconds settle = 50ms) {
    // Each key waits for the screen to settle before the next is sent, so no key reaches a program
    // that is not yet ready for it. The callers pass a settle time of 300ms where a key ends a
    // round or brings up another program, because a short pause between two programs could pass
    // for idle.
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

::testing::AssertionResult click_each(HeadlessDisplay& display,
                                      std::initializer_list<Point> points) {
    // The same pattern as act, with the longer settle time throughout, as a click here often
    // changes the screen or the program.
    for (Point p : points) {
        if (auto done = display.click(p); !done) {
            return done;
        }
        if (auto idle = display.wait_idle(300ms, 15s); !idle) {
            return idle;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult choose_first_record(HeadlessDisplay& display) {
    // Works only while lire shows the wanted record; no arrow key is sent first.
    return click_each(display, {ouvrir, jouer});
}

// lire starts on record 1: `record` - 1 steps with the arrow key, then "Ouvrir" and "Jouer";
// in a session, until jeu waits.
::testing::AssertionResult choose_record(HeadlessDisplay& display, int record,
                                         bool in_session = true) {
    // For record 3 this sends "right" twice, from 1 to 2 to 3; for record 1 it sends nothing.
    for (int step = 1; step < record; ++step) {
        if (auto done = act(display, {"right"}); !done) {
            return done;
        }
    }
    if (auto shown = click_each(display, {ouvrir}); !shown) {
        return shown;
    }
    // Run by hand, lire exits after "Jouer", so the caller waits for that exit and there is no
    // screen to wait for here.
    return in_session ? click_each(display, {jouer}) : display.click(jouer);
}

// Draws each of its own, for Records 1, 2, 3 and 4.
const std::vector<Puzzle> four_puzzles = {{{100, 75, 50, 25, 3, 6}, 357},
                                          {{25, 50, 8, 6, 4, 9}, 809},
                                          {{25, 100, 9, 4, 1, 8}, 784},
                                          {{75, 50, 4, 7, 5, 7}, 399}};

std::vector<int> record_numbers(const std::filesystem::path& folder) {
    Result<std::vector<Record>> records = DataSet{folder}.records();
    EXPECT_TRUE(records) << records.error().describe();
    std::vector<int> numbers;
    // A failed read is reported above and then treated as an empty list, so the helper returns and
    // the caller's comparison fails too. The numbers include 0, the placeholder's, which is why
    // the expected lists begin with it.
    for (const Record& record : records ? *records : std::vector<Record>{}) {
        numbers.push_back(record.number);
    }
    return numbers;
}

// Session A chooses record 1 and session B, on a display of its own, record 3: "ouv.dat" is
// shared and names 3. A's purge once dropped record 3, which no one had finished, and B counted
// A's line of "scores.dat" as a round of its own.
TEST(Rounds, two_sessions_on_one_folder_each_purge_and_count_their_own_rounds) {
    HeadlessDisplay a;
    HeadlessDisplay b;
    const std::filesystem::path data = a.folder() / "data";
    make_data_set(data, four_puzzles);
    // Both sessions get the same full path, since each display has a folder of its own and a
    // relative name would lead them to different data sets.
    auto session_a = a.start("numerix", {"rounds", data.string()});
    auto session_b = b.start("numerix", {"rounds", data.string()});
    ASSERT_TRUE(a.wait_idle(300ms, 15s)) << session_a.output();
    ASSERT_TRUE(b.wait_idle(300ms, 15s)) << session_b.output();

    // The order matters: A chooses first and B second, so "ouv.dat" names B's record while A is
    // still playing. A purge that trusted the file would then delete record 3.
    ASSERT_TRUE(choose_record(a, 1)) << session_a.output();
    ASSERT_TRUE(choose_record(b, 3)) << session_b.output();
    // The first field is the record-open flag and the second the record number.
    EXPECT_EQ(a.files().read("data/ouv.dat"), "1,3\r\n");

    // A ends its round at once; its end screen, then lire again.
    ASSERT_TRUE(act(a, {"enter", "a"}, 300ms)) << session_a.output();
    EXPECT_EQ(record_numbers(data), (std::vector<int>{0, 2, 3, 4})) << "A purged its own record 1";

    // B abandons its round, then chooses record 3 again (lire is back on 4, the one after it)
    // and plays it to its end.
    ASSERT_TRUE(act(b, {"escape"}, 300ms)) << session_b.output();
    ASSERT_TRUE(act(b, {"left"})) << session_b.output();
    ASSERT_TRUE(click_each(b, {ouvrir, jouer})) << session_b.output();
    ASSERT_TRUE(act(b, {"enter", "a"}, 300ms)) << session_b.output();
    EXPECT_EQ(record_numbers(data), (std::vector<int>{0, 2, 4})) << "B purged its own record 3";

    for (HeadlessDisplay* display : {&a, &b}) {
        ASSERT_TRUE(display->click(retour));
    }
    EXPECT_EQ(session_a.wait_for_exit(15s), 0) << session_a.output();
    EXPECT_EQ(session_b.wait_for_exit(15s), 0) << session_b.output();
    Result<ScoreLines> read = read_scores(DataSet{data});
    ASSERT_TRUE(read);
    // Lines are added as rounds end, and A ended first, so its line comes first. B's abandoned
    // round must have left none, hence two lines and not three.
    const std::vector<ScoreLine>& scores = read->lines;
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].record_number, 1);
    EXPECT_EQ(scores[1].record_number, 3);
    // Each session must report one round with its own score. Had B counted A's line as well, its
    // tally would speak of 2 rounds and this text would not be found.
    EXPECT_NE(session_a.output().find(tally_line({1, scores[0].score}) + "\n"), std::string::npos)
        << session_a.output();
    EXPECT_NE(session_b.output().find(tally_line({1, scores[1].score}) + "\n"), std::string::npos)
        << session_b.output();
}

// "Jouer" on record 3, then record 1 erased and the records renumbered: record 3 is another draw
// (75 50 4 7 5 7 -> 399 moved onto it), and "ouv.dat" once still named it for purge and jeu.
TEST(Rounds, after_an_erase_and_a_renumbering_purge_and_jeu_leave_the_choice_alone) {
    HeadlessDisplay display;
    make_data_set(display.folder(), four_puzzles);
    auto choosing = display.start("lire");
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << choosing.output();
    ASSERT_TRUE(choose_record(display, 3, false));
    EXPECT_EQ(choosing.wait_for_exit(), 0) << choosing.output();
    EXPECT_EQ(display.files().read("ouv.dat"), "1,3\r\n");

    auto erasing = display.start("lire");
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << erasing.output();
    // "Effacer" removes the record on show, number 1, and the renumbering closes the gap: the old
    // 2, 3 and 4 become 1, 2 and 3. Number 3 therefore still exists but holds another draw, so
    // checking that the number exists would not be enough.
    ASSERT_TRUE(click_each(display, {effacer, renumber}));
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(erasing.wait_for_exit(), 0) << erasing.output();
    // Taken after the renumbering and before purge, so that the comparison below shows purge left
    // the file unchanged to the byte.
    const std::string records = display.files().read("chi.dat");
    EXPECT_EQ(record_numbers(display.folder()), (std::vector<int>{0, 1, 2, 3}));

    auto purge = display.start("purge");
    EXPECT_EQ(purge.wait_for_exit(), 1);
    EXPECT_EQ(purge.output(),
              "purge: ouv.dat: no draw is chosen, so nothing is deleted: the record-open flag is "
              "0, not 1\n");
    EXPECT_EQ(display.files().read("chi.dat"), records);
    auto jeu = display.start("jeu");
    EXPECT_EQ(jeu.wait_for_exit(), 1);
    EXPECT_EQ(jeu.output(),
              "jeu: ouv.dat: aucun tirage choisi: the record-open flag is 0, not 1\n");
    // jeu has to stop before a round starts, so not even the scores file is created.
    EXPECT_FALSE(display.files().contains("scores.dat"));
}

// Session A plays record 3 while session B erases record 1 and renumbers: A's purge then finds
// another draw under 3 and deletes nothing.
TEST(Rounds, a_record_renumbered_by_another_session_during_the_round_is_not_purged) {
    HeadlessDisplay a;
    HeadlessDisplay b;  // lire by hand, in the data folder
    const std::filesystem::path data = b.folder();
    make_data_set(data, four_puzzles);
    auto session_a = a.start("numerix", {"rounds", data.string()});
    ASSERT_TRUE(a.wait_idle(300ms, 15s)) << session_a.output();
    // This returns once jeu waits, so A's round is under way before B touches the records. Erasing
    // earlier would change what A chooses, not what it purges.
    ASSERT_TRUE(choose_record(a, 3)) << session_a.output();

    auto lire = b.start("lire");
    ASSERT_TRUE(b.wait_idle(300ms, 15s)) << lire.output();
    ASSERT_TRUE(click_each(b, {effacer, renumber}));
    ASSERT_TRUE(b.key("escape"));
    EXPECT_EQ(lire.wait_for_exit(), 0) << lire.output();
    const std::string records = b.files().read("chi.dat");

    ASSERT_TRUE(act(a, {"enter"}, 300ms)) << session_a.output();
    // The key is sent without waiting for an idle screen, because the session is expected to end
    // here: purge refuses, and the exit status is 1.
    ASSERT_TRUE(a.key("a"));
    EXPECT_EQ(session_a.wait_for_exit(15s), 1) << session_a.output();
    EXPECT_EQ(b.files().read("chi.dat"), records);
    EXPECT_NE(session_a.output().find("purge: chi.dat: no draw is chosen, so nothing is deleted: "
                                      "record 3 no longer holds the draw chosen\n"),
              std::string::npos)
        << session_a.output();
    // The round was played to its end, so it is still counted although the session stops with an
    // error. The points are left out of the comparison.
    EXPECT_NE(session_a.output().find("numerix: 1 round, "), std::string::npos)
        << session_a.output();
}

TEST(Rounds, rounds_counts_only_rounds_played_to_their_end_and_keep_leaves_the_draw) {
    HeadlessDisplay display;
    make_data_set(display.folder() / "data", {{{100, 75, 50, 25, 3, 6}, 357}});
    const std::string records = display.files().read("data/chi.dat");
    auto session = display.start("numerix", {"rounds", "--keep", "data"});
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();

    // Abandoned with Escape: nothing written, nothing counted, lire again.
    ASSERT_TRUE(choose_first_record(display));
    // A card is picked before Escape, so the round is abandoned after play has begun, not just at
    // its opening screen.
    ASSERT_TRUE(act(display, {"kp1", "escape"}, 300ms)) << session.output();
    EXPECT_FALSE(display.files().contains("data/scores.dat"));

    // Ended with Enter after 100 x 3 = 300, 300 + 50 = 350: 7 away, 5 points.
    ASSERT_TRUE(choose_first_record(display));
    // The keypad digits stand for places, not values: 1 is the card 100 and 5 the card 3. Their
    // product 300 takes place 1, so the second kp1 picks 300, and kp3 adds the 50 in the third
    // place.
    ASSERT_TRUE(act(display, {"kp1", "kp*", "kp5", "kp1", "kp+", "kp3", "enter"}));
    const std::string scores = display.files().read("data/scores.dat");
    // The 14 characters reach up to the fifth comma: record 1, target 357, result 350, 5 points
    // and the 2 after them. What follows is not compared.
    EXPECT_EQ(scores.substr(0, 14), "1,357,350,5,2,") << scores;
    ASSERT_TRUE(act(display, {"a"}, 300ms)) << session.output();

    ASSERT_TRUE(display.click(retour));
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();
    EXPECT_EQ(display.files().read("data/chi.dat"), records) << "--keep keeps the draw";
    EXPECT_NE(session.output().find("numerix: 1 round, 5 points\n"), std::string::npos)
        << session.output();
}

// After a round, lire comes back on the record after the one played, or on the first when none
// is after it; it once came back on n° 1, whose draw had just been purged.
TEST(Rounds, lire_comes_back_on_the_record_after_the_one_played) {
    HeadlessDisplay display;
    make_data_set(display.folder() / "data", four_puzzles);
    auto session = display.start("numerix", {"rounds", "data"});
    ASSERT_TRUE(display.wait_idle(300ms, 15s)) << session.output();
    // The cut is counted in bytes: "fichier n° 1  " has 14 characters, but the degree sign takes
    // two bytes in UTF-8, which makes 15. The two closing spaces keep a number such as 12 from
    // matching. The lambda reads the screen anew at each call.
    const auto number_shown = [&] { return display.text_row(24).substr(30, 15); };
    EXPECT_EQ(number_shown(), "fichier n° 1  ");

    ASSERT_TRUE(choose_record(display, 2)) << session.output();
    ASSERT_TRUE(act(display, {"enter", "a"}, 300ms)) << session.output();
    EXPECT_EQ(number_shown(), "fichier n° 3  ");

    // From record 3 one step leads to 4, the last, so the next round has no record after it.
    ASSERT_TRUE(act(display, {"right"})) << session.output();
    ASSERT_TRUE(click_each(display, {ouvrir, jouer})) << session.output();
    ASSERT_TRUE(act(display, {"enter", "a"}, 300ms)) << session.output();
    EXPECT_EQ(number_shown(), "fichier n° 1  ") << "nothing after 4: the first record";

    ASSERT_TRUE(display.click(retour));
    EXPECT_EQ(session.wait_for_exit(15s), 0) << session.output();
    // Without --keep the played records 2 and 4 are purged, and the others keep their numbers.
    EXPECT_EQ(record_numbers(display.folder() / "data"), (std::vector<int>{0, 1, 3}));
}

// The draws of "chi.dat" after the placeholder.
std::vector<Puzzle> saved_puzzles(const std::filesystem::path& folder) {
    Result<std::vector<Record>> records = DataSet{folder}.records();
    EXPECT_TRUE(records);
    std::vector<Puzzle> puzzles;
    for (const Record& record : *records) {
        // Number 0 is the placeholder, which is no draw and would upset the counts in the tests.
        if (record.number != 0) {
            // The first six values are the cards, and the target is put together from its digits:
            // 3, 5 and 7 give 300 + 50 + 7 = 357.
            puzzles.push_back({{record.values.begin(), record.values.begin() + 6},
                               record.digits[0] * 100 + record.digits[1] * 10 + record.digits[2]});
        }
    }
    return puzzles;
}

TEST(Draw, deals_draws_from_the_cards_of_the_game_and_saves_each_as_entry_does) {
    HeadlessDisplay display;
    auto deal = display.start("numerix", {"draw", "40", "--large", "3", "--seed", "5", "./data"});
    EXPECT_EQ(deal.wait_for_exit(15s), 0) << deal.output();
    const std::vector<Puzzle> puzzles = saved_puzzles(display.folder() / "data");
    ASSERT_EQ(puzzles.size(), 40u);
    for (const Puzzle& d : puzzles) {
        // Counts how often each value occurs in one draw; a value not seen before starts at 0. The
        // map is made anew for each draw, since the limits below hold within a draw and not across
        // them.
        std::map<int, int> copies;
        int large = 0;
        for (int value : d.values) {
            EXPECT_TRUE(is_game_value(value)) << value;
            ++copies[value];
            large += value > 10 ? 1 : 0;
        }
        for (const auto& [value, count] : copies) {
            // The values up to 10 may come twice and the larger ones once, so 7 7 is allowed and
            // 25 25 is not.
            EXPECT_LE(count, value <= 10 ? 2 : 1) << "value " << value << " dealt too often";
        }
        EXPECT_EQ(large, 3);
        EXPECT_GE(d.target, 100);
        EXPECT_LE(d.target, 999);
    }
    // Saved in layout B, numbered 1 to 40, each said as it is saved.
    const std::string records = display.files().read("data/chi.dat");
    // That is 1136 line ends, 28 for each of the 40 draws; one draw lost or saved twice would move
    // the total by 28.
    EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 16 + 40 * 28);
    EXPECT_NE(deal.output().find("numerix: record 40 saved: "), std::string::npos) << deal.output();

    // The same seed deals the same draws.
    auto again = display.start("numerix", {"draw", "40", "--large", "3", "--seed", "5", "./more"});
    EXPECT_EQ(again.wait_for_exit(15s), 0) << again.output();
    // The second run writes to a new folder so that its numbers also start at 1. The files must
    // then agree to the byte, which covers the order of the draws and of their cards.
    EXPECT_EQ(display.files().read("more/chi.dat"), records);
}

TEST(Draw, solvable_draws_have_an_exact_answer_and_freed_numbers_come_first) {
    HeadlessDisplay display;
    make_data_set(display.folder() / "data",
                  {{{1, 2, 3, 4, 5, 6}, 100}, {{1, 2, 3, 4, 5, 6}, 101}});
    // Removing record 1 leaves a gap below record 2, and the first draw dealt has to fill it
    // before any higher number is used.
    ASSERT_TRUE(DataSet{display.folder() / "data"}.remove(1));
    // Without large cards some targets are out of reach: 1 1 2 2 3 3 gets no further than 3 x 3 x
    // 3 x 3 = 81, below the smallest target of 100. --solvable therefore has draws to turn down
    // here.
    auto deal = display.start("numerix",
                              {"draw", "12", "--large", "0", "--solvable", "--seed", "3", "data"});
    EXPECT_EQ(deal.wait_for_exit(15s), 0) << deal.output();
    EXPECT_EQ(deal.output().rfind("numerix: record 1 saved: ", 0), 0u) << deal.output();
    const std::vector<Puzzle> puzzles = saved_puzzles(display.folder() / "data");
    // The one record left after the removal and the 12 dealt.
    ASSERT_EQ(puzzles.size(), 13u);
    Solver solver;
    for (std::size_t i = 1; i < puzzles.size(); ++i) {
        EXPECT_TRUE(solver.best_answer(puzzles[i]).exact) << puzzles[i].target;
    }
}

TEST(Draw, stops_with_a_clear_message_when_no_record_number_is_left) {
    HeadlessDisplay display;
    make_data_set(display.folder() / "data", {});
    Record last;
    last.digits = {1, 2, 3};
    last.values = {1, 2, 3, 4, 5, 6};
    last.number = 998;
    // The record is appended as text, which gives number 998 without saving hundreds of draws
    // first. The numbers 1 to 997 have no record, yet the message expected below does not count
    // them as free: the next draw takes 999 and the one after it finds nothing.
    display.files().write("data/chi.dat",
                          display.files().read("data/chi.dat") + record_text(last, Layout::b));
    auto deal = display.start("numerix", {"draw", "3", "data"});
    EXPECT_EQ(deal.wait_for_exit(15s), 1) << deal.output();
    EXPECT_NE(deal.output().find("numerix: record 999 saved"), std::string::npos);
    EXPECT_NE(deal.output().find("numerix: no record number is left (999 is taken and none is "
                                 "free); 1 of 3 draws saved"),
              std::string::npos)
        << deal.output();
    // Record 998 and the one draw that fitted: what was saved before the failure stays, although
    // the command ends with status 1.
    EXPECT_EQ(saved_puzzles(display.folder() / "data").size(), 2u);
}

TEST(LaunchArguments, play_draw_and_their_options) {
    struct Case {
        std::vector<std::string> arguments;
        Session session;
        std::filesystem::path folder;
        bool keep;
        DealOrder deal;
        // The default lets the rows without --seconds leave the field out; they expect no value,
        // not zero.
        std::optional<int> seconds{};
    };
    // For draw, a bare number is the count and a slash marks a folder, so "12" asks for twelve
    // draws while "./9" is a folder. An option takes the word after it: in "--seed 77 5" the seed
    // is 77 and the count 5. With only a count given, two large cards are expected.
    const Case cases[] = {
        {{"--keep"}, Session::whole, "numerix-data", true, {}},
        {{"play"}, Session::play, "numerix-data", false, {}},
        {{"play", "./t", "--keep", "--seconds", "30"}, Session::play, "./t", true, {}, 30},
        {{"rounds", "--seconds", "600", "./t"}, Session::rounds, "./t", false, {}, 600},
        {{"rounds", "--keep"}, Session::rounds, "numerix-data", true, {}},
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
        // The message after << is evaluated only when the assertion fails, and the variant then
        // holds the text. Read at any other time, std::get<std::string> would throw.
        ASSERT_TRUE(std::holds_alternative<LaunchPlan>(plan)) << std::get<std::string>(plan);
        const LaunchPlan& got = std::get<LaunchPlan>(plan);
        EXPECT_EQ(got.session, c.session);
        EXPECT_EQ(got.data_folder, c.folder);
        EXPECT_EQ(got.keep, c.keep);
        EXPECT_EQ(got.deal.count, c.deal.count);
        EXPECT_EQ(got.deal.large, c.deal.large);
        EXPECT_EQ(got.deal.solvable, c.deal.solvable);
        EXPECT_EQ(got.deal.seed, c.deal.seed);
        EXPECT_EQ(got.seconds, c.seconds);
    }
}

TEST(LaunchArguments, options_of_another_session_or_without_their_value_are_refused) {
    struct Case {
        std::vector<std::string> arguments;
        const char* mistake;
    };
    // The numbers lie just outside their ranges where there is one: 9 seconds, 5 large cards, 0
    // and 1000 draws. "-3" is reported as a bad count, not as an unknown option. --seconds needs a
    // session name before it, unlike --keep, which the whole session accepts.
    const Case cases[] = {
        {{"entry", "--keep"}, "unknown option --keep"},
        {{"play", "--solvable"}, "unknown option --solvable"},
        {{"play", "--seconds", "9"}, "--seconds needs a whole number of seconds from 10 to 600"},
        {{"rounds", "--seconds"}, "--seconds needs a whole number of seconds from 10 to 600"},
        {{"--seconds", "45"}, "unknown option --seconds"},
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
        // The mistake must open the text, so whatever else is said comes after it.
        EXPECT_EQ(std::get<std::string>(plan).rfind(c.mistake, 0), 0u)
            << std::get<std::string>(plan);
    }
}

TEST(ChosenRecord, names_the_number_and_the_draw_or_the_number_alone) {
    // The second list holds the digits of the target, so 3, 5, 7 is printed as 357. Without a
    // puzzle the line ends after "chosen", with no colon.
    EXPECT_EQ(chosen_record_line({1, ChosenPuzzle{{25, 50, 75, 100, 3, 6}, {3, 5, 7}}}),
              "numerix: record 1 chosen: 25 50 75 100 3 6 -> 357");
    EXPECT_EQ(chosen_record_line({5, std::nullopt}), "numerix: record 5 chosen");
}

TEST(Tally, counts_rounds_and_points_in_plain_words) {
    // Zero takes the plural, as 3 does; only 1 gives "round".
    EXPECT_EQ(tally_line({0, 0}), "numerix: 0 rounds, 0 points");
    EXPECT_EQ(tally_line({1, 10}), "numerix: 1 round, 10 points");
    EXPECT_EQ(tally_line({3, 24}), "numerix: 3 rounds, 24 points");
}

}  // namespace
}  // namespace numerix::testing
