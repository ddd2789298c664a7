// A round in process: played with the mouse and with the keypad, its refusals, taking back,
// the clock on the virtual clock, and how it ends.

#include <algorithm>

#include "data/scores.h"
#include "round_fixture.h"
#include "toolkit/digits.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;
using Places = std::vector<std::optional<std::int64_t>>;

// Indices for click_operator, in the order operator_point counts them. Scripts played on the
// keypad use the KeyPress values in keys instead.
constexpr int plus = 0, minus = 1, times = 2;
// The board as dealt, with no place empty. Taking back every step must lead to exactly this.
const Places draw_places{100, 75, 50, 25, 3, 6};

// Places count from 0 and a result stays in the place of the first number. 50 in place 2 minus 3
// in place 4 leaves 47 in place 2 and empties place 4; times 6 from place 5 makes 282 there; plus
// 75 from place 1 makes 357. That is why place 2 is clicked again at the start of the second and
// third steps.
TEST_F(RoundTest, a_round_played_with_the_mouse_to_the_number_ends_at_once_and_is_scored) {
    rest();
    click_place(2);
    click_operator(minus);
    click_place(4);
    click_place(2);
    click_operator(times);
    click_place(5);
    click_place(2);
    click_operator(plus);
    click_place(1);
    rest(3s);  // the end screen waits; the clock is stopped
    // The ninth click has already ended the round, so this one can only dismiss the end screen.
    // Where it lands does not matter.
    click({10, 10});
    EXPECT_EQ(run(), Outcome::program_ended);

    EXPECT_EQ(round.end, RoundEnd::reached);
    // The first six fields are the record's number, the target, the result reached, the points,
    // the steps and the seconds used. The fixture's constant supplies the rest of the line.
    EXPECT_EQ(folder.read(data_file::scores), "4,357,357,10,3,0" + fields_after_six);
    EXPECT_EQ(panel_rows(jeu_screen::step_column), steps_to_357);
    // The solver's best answer beside the player's, and the result.
    EXPECT_EQ(panel_rows(8)[0].substr(0, 6), "50 - 3");
    // "temps" is 0 s because the rests queued before the last click have no length. The 3 s rest
    // comes after the clock has stopped and must not be counted.
    EXPECT_EQ(panel_rows(33),
              (std::vector<std::string>{"résultat    357", "écart       0", "étapes      3",
                                        "temps       0 s", "points      10"}));
    EXPECT_TRUE(device.tones.empty());
    // Searched for and not compared whole, since row() trims only the trailing blanks and keeps
    // those on the left.
    EXPECT_NE(row(29).find("B : Bilan   une autre touche ou un clic pour continuer"),
              std::string::npos);
}

// The same nine choices as with the mouse. keys::place also counts from 0, so keys::place(2) is
// keypad 3.
TEST_F(RoundTest, the_keypad_plays_the_same_round_and_its_enter_ends_the_end_screen) {
    rest();
    for (KeyPress press : {keys::place(2), keys::minus, keys::place(4), keys::place(2), keys::times,
                           keys::place(5), keys::place(2), keys::plus, keys::place(1)}) {
        key(press);
    }
    rest(1s);
    // The round was over at the ninth key, so this Enter must dismiss the end screen; the end
    // checked below is still reached, not validated.
    key(keys::keypad_enter);
    EXPECT_EQ(run(), Outcome::program_ended);
    EXPECT_EQ(round.end, RoundEnd::reached);
    EXPECT_EQ(folder.read(data_file::scores), "4,357,357,10,3,0" + fields_after_six);
    EXPECT_EQ(panel_rows(jeu_screen::step_column), steps_to_357);
}

// The cases share one opening, 50 - 3 = 47, then may add steps of their own before the refused
// one. The board is read just before and just after the refusal, and a good step is played last to
// show that nothing of the refused one lingers.
TEST(Round, a_refused_step_sounds_low_says_why_changes_nothing_and_starts_over) {
    struct Case {
        const char* what;
        std::vector<KeyPress> before;  // after 50 - 3 = 47 in place 3, place 5 emptied
        std::vector<KeyPress> refused;
        const char* message;
    };
    // With 100 75 47 25 _ 6 on the board: 75 / 47 leaves 28, 6 - 25 is -19, and place 4 is the one
    // the opening emptied. For the last case 100 x 75 puts 7500 in place 0, and 7500 x 47 = 352500
    // has six digits, one more than the widest tile the tests below play.
    const Case cases[] = {
        {"a division with a remainder",
         {},
         {keys::place(1), keys::divide, keys::place(2)},
         "division non exacte"},
        {"a subtraction below 1",
         {},
         {keys::place(5), keys::minus, keys::place(3)},
         "le résultat doit être positif"},
        {"the same place twice",
         {},
         {keys::place(0), keys::plus, keys::place(0)},
         "deux fois la même case"},
        {"an empty second place",
         {},
         {keys::place(0), keys::plus, keys::place(4)},
         "cette case est vide"},
        {"an empty first place", {}, {keys::place(4)}, "cette case est vide"},
        {"an operator before a place", {}, {keys::times}, "choisir d'abord un nombre"},
        {"a result too wide for a tile",
         {keys::place(0), keys::times, keys::place(1)},
         {keys::place(0), keys::times, keys::place(2)},
         "nombre trop grand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for every case, with its own folder, device and round, so that tones and steps
        // do not add up from one case to the next.
        RoundRun run;
        // start() and poll() are used in place of run() so that the round can be looked at between
        // two stretches of the script.
        run.start();
        for (KeyPress press : {keys::place(2), keys::minus, keys::place(4)}) {
            run.key(press);
        }
        for (KeyPress press : c.before) {
            run.key(press);
        }
        // False means that the script ran out with the round still going. Queued keys act only
        // during poll(), so the board must not be read before it.
        ASSERT_FALSE(run.poll());
        const Places before = run.places();
        // 1 after the opening alone, 2 when the case plays a step of its own. It serves below as
        // the index of the next free row in the player's panel.
        const std::size_t steps_before = run.round.board.steps().size();
        for (KeyPress press : c.refused) {
            run.key(press);
        }
        ASSERT_FALSE(run.poll());
        // The device keeps the tones of the whole run, so this also shows that the accepted steps
        // before the refusal were silent.
        EXPECT_EQ(run.device.tones, std::vector<ToneRecord>{refusal_tone});
        EXPECT_EQ(run.message(), c.message);
        EXPECT_EQ(run.places(), before);
        // Both halves of the choice must be cleared. If the first place or the operator stayed,
        // the next key would be taken as the middle of a step.
        EXPECT_FALSE(run.round.first_place || run.round.operation);

        // The next key is a first place again: 25 + 6 is played.
        for (KeyPress press : {keys::place(3), keys::plus, keys::place(5)}) {
            run.key(press);
        }
        ASSERT_FALSE(run.poll());
        // The new step lands on the row right after the old ones, so the refused step took no row.
        EXPECT_EQ(run.panel_rows(jeu_screen::step_column).at(steps_before), "25 + 6 = 31");
        EXPECT_EQ(run.message(), "choisir un nombre");
    }
}

// Until an operator is chosen, another place replaces the first and the same place again drops it:
// 0, then 1, then 1 again leaves none. Neither is a refusal, hence no tone. After an operator, the
// same place twice is refused.
TEST_F(RoundTest, a_place_chosen_before_the_operator_can_be_changed_or_dropped) {
    start();
    click_place(0);
    click_place(1);
    ASSERT_FALSE(poll());
    EXPECT_EQ(round.first_place, 1);
    EXPECT_EQ(message(), "choisir une opération");
    click_place(1);
    ASSERT_FALSE(poll());
    EXPECT_FALSE(round.first_place);
    EXPECT_EQ(message(), "choisir un nombre");
    EXPECT_TRUE(device.tones.empty());
}

TEST_F(RoundTest, annuler_and_backspace_take_back_the_last_step_down_to_the_six_values) {
    start();
    for (KeyPress press : {keys::place(2), keys::minus, keys::place(4), keys::place(2), keys::times,
                           keys::place(5)}) {
        key(press);
    }
    // Before this click place 2 holds 282 and places 4 and 5 are empty. Only 47 x 6 is undone: 47
    // returns to place 2 and 6 to place 5, while place 4 stays empty because 50 - 3 still stands.
    click(annuler_point);
    ASSERT_FALSE(poll());
    EXPECT_EQ(places(), (Places{100, 75, 47, 25, std::nullopt, 6}));
    EXPECT_EQ(panel_rows(jeu_screen::step_column),
              (std::vector<std::string>{"50 - 3 = 47", "", "", "", ""}));

    key(keys::backspace);
    ASSERT_FALSE(poll());
    EXPECT_EQ(places(), draw_places);
    // Five empty strings, one for each row of the panel: the last step's text must be wiped from
    // the screen as well as from the board.
    EXPECT_EQ(panel_rows(jeu_screen::step_column), std::vector<std::string>(5));
    EXPECT_TRUE(device.tones.empty());

    // Nothing left to take back: refused. A choice under way is dropped either way.
    key(keys::place(0));
    // Place 0 has just been chosen and no step is left, so this click is refused and also clears
    // that choice.
    click(annuler_point);
    ASSERT_FALSE(poll());
    EXPECT_EQ(device.tones, std::vector<ToneRecord>{refusal_tone});
    EXPECT_EQ(message(), "aucun calcul à annuler");
    EXPECT_FALSE(round.first_place);
}

TEST(Round, the_clock_runs_out_on_the_virtual_clock_with_a_tone_at_ten_seconds_and_at_the_end) {
    RoundRun run;
    run.start();
    run.key(keys::place(0));
    // Longer than the 45 s of the round, so the clock ends it and poll() returns true with no
    // Enter or Valider in the script.
    run.rest(50s);
    ASSERT_TRUE(run.poll());
    EXPECT_EQ(run.round.end, RoundEnd::clock);
    EXPECT_EQ(run.device.tones, (std::vector<ToneRecord>{warning_tone, end_tone}));
    EXPECT_EQ(run.round.seconds_shown, 0);
    EXPECT_EQ(run.round.bar_shown, 0);
    // No step: the closest value, all 45 seconds.
    record_score(run.round);
    // 100 is the value nearest to 357, though 257 away, and earns no points. Place 0, chosen but
    // never used in a step, does not count as one.
    EXPECT_EQ(run.folder.read(data_file::scores), "4,357,100,0,0,45" + fields_after_six);
}

TEST(Round, the_score_line_gives_the_hints_the_round_took_and_what_was_played) {
    RoundRun run;
    run.start();
    run.key(keys::enter);
    ASSERT_TRUE(run.poll());
    // Set by hand between the end of the round and record_score, which poll() does not call. Only
    // the writing of the line is tested here, not how a hint is taken.
    run.round.hints_taken = 2;
    run.round.played = Played::daily;
    // Deliberately another day than the run's wall clock, 25 December, so that the last field is
    // seen to come from the puzzle's date and not from the time the round ended.
    run.round.daily = std::chrono::year{2026} / 12 / 20;
    record_score(run.round);
    EXPECT_EQ(run.folder.read(data_file::scores),
              "4,357,100,0,0,0,2026-12-25T17:20:03,100,75,50,25,3,6,2,daily,2026-12-20\r\n");
}

TEST(Round, the_ten_second_tone_sounds_once_when_ten_seconds_are_left) {
    struct Case {
        int seconds;
        std::chrono::seconds resting;
        std::vector<ToneRecord> tones;
    };
    // The rests leave 11, 9, 1 and 9 seconds. Each is shorter than its round, so the clock never
    // runs out and no end tone joins the list.
    const Case cases[] = {
        {45, 34s, {}},
        {45, 36s, {warning_tone}},
        {20, 19s, {warning_tone}},
        {10, 1s, {warning_tone}},  // ten seconds are left from the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s, " << c.resting.count() << " s");
        RoundRun run{c.seconds};
        run.start();
        run.rest(c.resting);
        ASSERT_FALSE(run.poll());
        // Comparing the whole list catches a warning sounded twice as well as one that is missing.
        EXPECT_EQ(run.device.tones, c.tones);
        EXPECT_EQ(run.round.end, RoundEnd::running);
    }
}

TEST(Round, the_clock_shows_the_seconds_left_rounded_up_and_a_bar_that_shrinks_with_them) {
    RoundRun run;
    run.start();
    // start() has already drawn the full clock; nothing has been polled yet.
    EXPECT_EQ(run.round.seconds_shown, 45);
    EXPECT_EQ(run.round.bar_shown, jeu_screen::clock_bar.width() - 2);
    run.rest(15s);
    run.rest();
    ASSERT_FALSE(run.poll());
    EXPECT_EQ(run.round.seconds_shown, 30);
    // 30 of 45 seconds is two thirds, and adding 2 before dividing by 3 rounds up: for a width of
    // 8, (16 + 2) / 3 = 6, where 16 / 3 alone would give 5.
    EXPECT_EQ(run.round.bar_shown, ((jeu_screen::clock_bar.width() - 2) * 2 + 2) / 3);
}

// The polling loop waits until the clock next changes; for the bar, until this time left.
TEST(Round, the_bar_is_a_pixel_shorter_exactly_from_the_time_left_it_is_woken_for) {
    using std::chrono::nanoseconds;
    struct Case {
        nanoseconds left;
        nanoseconds allowed;
    };
    // Full bars, times between two changes, and a last nanosecond, for which the next change must
    // come at less than 1 ns left.
    const Case cases[] = {
        {45s, 45s},
        {44'608'695'653ns, 45s},
        {29'999'998'000ns, 45s},
        {600s, 600s},
        {7s, 600s},
        {200ms, 10s},
        {1ns, 45s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left.count() << " ns of " << c.allowed.count());
        const int now_shown = clock_bar_length(c.left, c.allowed);
        const nanoseconds shorter_at = clock_bar_shortens_at(c.left, c.allowed);
        // Times are time left, so a later moment is a smaller number. It must be strictly smaller,
        // or the loop would be given a wait of no length.
        EXPECT_LT(shorter_at, c.left);
        // With the next check this fixes the instant to the nanosecond: at shorter_at the bar has
        // lost one pixel, and 1 ns earlier it had not.
        EXPECT_EQ(clock_bar_length(shorter_at, c.allowed), now_shown - 1);
        EXPECT_EQ(clock_bar_length(shorter_at + 1ns, c.allowed), now_shown);
    }
}

// One rounding for both: the clock shows the seconds left rounded up, and the seconds used are
// those it has counted down, so where the clock stops and "temps" always add up to the round.
TEST(Round, the_clock_stops_where_the_round_ends_and_with_the_seconds_used_adds_up_to_the_round) {
    using std::chrono::milliseconds;
    struct Case {
        milliseconds played;
        bool refused_first;  // the refusal's tone runs the clock past a second before Enter
        int clock_shows;
        int seconds_used;
    };
    // 2.3 s played leaves 42.7, shown as 43, so 2 are used; 44.999 s leaves a millisecond, still
    // shown as 1. After 2.9 s alone the clock would show 43, but the refusal's tone carries it
    // past 3 s, hence 42 and 3.
    const Case cases[] = {
        {milliseconds{0}, false, 45, 0},      {milliseconds{2300}, false, 43, 2},
        {milliseconds{3000}, false, 42, 3},   {milliseconds{2900}, true, 42, 3},
        {milliseconds{44'999}, false, 1, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.played.count() << " ms" << (c.refused_first ? ", a refusal first" : ""));
        RoundRun run;
        run.start();
        run.rest(c.played);
        run.rest();
        if (c.refused_first) {
            // Queued directly, without the reading at rest that key() adds, so Enter comes right
            // behind the refused key.
            run.device.queue_key(keys::plus);  // an operator before a number
        }
        run.key(keys::enter);
        ASSERT_TRUE(run.poll());
        EXPECT_EQ(run.round.seconds_shown, c.clock_shows);
        EXPECT_EQ(seconds_used(run.round), c.seconds_used);
    }
    RoundRun timed_out;
    timed_out.start();
    timed_out.rest(46s);
    ASSERT_TRUE(timed_out.poll());
    EXPECT_EQ(timed_out.round.seconds_shown, 0);
    // 45 and not 46: the second of rest beyond the end of the round is not counted as used.
    EXPECT_EQ(seconds_used(timed_out.round), 45);
}

TEST(Round, valider_and_enter_end_the_round_with_the_closest_result) {
    // The key and the button must give the same end and the same score line, so one script serves
    // both.
    for (const bool by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "Enter" : "Valider");
        RoundRun run;
        run.start();
        // 100 x 3 = 300, 300 + 50 = 350: 7 away.
        for (KeyPress press : {keys::place(0), keys::times, keys::place(4), keys::place(0),
                               keys::plus, keys::place(2)}) {
            run.key(press);
        }
        run.rest(7s);
        run.rest();
        if (by_key) {
            run.key(keys::enter);
        } else {
            run.click(valider_point);
        }
        ASSERT_TRUE(run.poll());
        EXPECT_EQ(run.round.end, RoundEnd::validated);
        record_score(run.round);
        // 350 is the result, worth 5 points at 7 away, reached in 2 steps; the last 7 is the
        // seconds rested before the end.
        EXPECT_EQ(run.folder.read(data_file::scores), "4,357,350,5,2,7" + fields_after_six);
    }
}

TEST_F(RoundTest, escape_abandons_the_round_and_writes_nothing) {
    // Names and contents of the whole folder, taken before the run, so a score file created or a
    // data file changed would both show.
    const auto before = files();
    rest();
    // One full step is played before Escape, so there is a result that could have been scored. No
    // key or click follows, so the program must end without waiting for one.
    for (KeyPress press : {keys::place(2), keys::minus, keys::place(4), keys::escape}) {
        key(press);
    }
    EXPECT_EQ(run(), Outcome::program_ended);
    EXPECT_EQ(round.end, RoundEnd::abandoned);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(message(), "partie abandonnée");
}

TEST(Round, without_a_chosen_draw_it_says_so_and_writes_nothing) {
    struct Case {
        const char* what;
        const char* open_record;  // "ouv.dat"
        const char* report;       // the bottom row, after the program's name
    };
    // The fixture's data set holds only the placeholder and Record 4. The first case names Record
    // 4 and still fails on its flag, the next two have a good flag but no playable record, and the
    // last lacks its second number.
    const Case cases[] = {
        {"flag 0", " 0             4 \r\n",
         "ouv.dat: aucun tirage choisi: the record-open flag is 0, not 1"},
        {"a number no Record carries", "1,5\r\n",
         "chi.dat: aucun tirage choisi: no record carries number 5"},
        {"the placeholder", "1,0\r\n", "chi.dat: aucun tirage choisi: no record carries number 0"},
        {"a file cut short", "1\r\n", "ouv.dat: cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundRun run;
        run.folder.write(data_file::open_record, c.open_record);
        // Taken after the file is replaced, so that the replacement itself does not count as a
        // change.
        const auto before = run.files();
        // No script is queued: the program has to give up before it needs any input.
        EXPECT_EQ(run.run(), Outcome::program_failed);
        const std::string bottom = run.row(text_rows);
        // Skips the program's name up to the first ": " and compares only the length of the
        // expected report, so more text may follow it on the row.
        EXPECT_EQ(bottom.substr(bottom.find(": ") + 2, std::string(c.report).size()), c.report);
        EXPECT_EQ(run.files(), before);
    }
}

TEST_F(RoundTest, a_score_line_that_cannot_be_written_stops_the_program_before_the_end_screen) {
    // A folder standing under the score file's name makes opening that file for writing fail.
    std::filesystem::create_directory(folder / data_file::scores);
    rest();
    key(keys::enter);
    EXPECT_EQ(run(), Outcome::program_failed);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, data_file::scores);
    // An empty row shows the order of the ending: the score is written first, and the end screen
    // is drawn only once that has worked.
    EXPECT_EQ(row(jeu_screen::dismissal_row), "") << "no end screen";
}

TEST(Round, a_record_that_is_not_a_draw_is_refused_by_name) {
    RoundRun run;
    // Writes the data set again over the one made by the constructor. 12 is the sixth value, and
    // the message counts values from 1.
    run.choose_puzzle({100, 75, 50, 25, 3, 12}, {3, 5, 7});
    EXPECT_EQ(run.run(), Outcome::program_failed);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(run.failure->describe(),
              "chi.dat: cannot play record 4: value 6 is 12, not one of 1 to 10, 25, 50, 75 and "
              "100");
}

TEST(Round, the_command_line_gives_the_seconds_and_the_choice_or_says_what_is_wrong) {
    struct Case {
        std::vector<std::string> arguments;
        // One column for both outcomes: the number of seconds when the arguments are accepted, the
        // message when they are not.
        std::variant<int, std::string> seconds;  // or the mistake
        std::optional<Choice> chosen{};
    };
    const std::string out_of_range = "--seconds needs a whole number of seconds from 10 to 600";
    // What "7:25,100,9,4,1,8:784" must be read as: the number, the six values in their order, and
    // the target's three digits.
    const Choice seven{7, ChosenPuzzle{{25, 100, 9, 4, 1, 8}, {7, 8, 4}}};
    // Both ends of the range, 10 and 600, are accepted. A number alone after --chosen is a choice
    // without its puzzle, but a puzzle with five values is a mistake. 2026 is no leap year, so 29
    // February is not in its calendar.
    const Case cases[] = {
        {{}, 45},
        {{"--seconds", "10"}, 10},
        {{"--seconds", "600"}, 600},
        {{"--seconds", "9"}, out_of_range},
        {{"--seconds", "601"}, out_of_range},
        {{"--seconds", "30s"}, out_of_range},
        {{"--seconds", "-30"}, out_of_range},
        {{"--seconds"}, out_of_range},
        {{"--seconds", "30", "x"}, "takes no arguments, not x"},
        {{"30"}, "takes no arguments, not 30"},
        {{"--second", "30"}, "unknown option --second"},
        {{"--chosen", "7:25,100,9,4,1,8:784", "--seconds", "20"}, 20, seven},
        {{"--chosen", "7"}, 45, Choice{7, std::nullopt}},
        {{"--chosen", "7:25,100,9,4,1:784"},
         "--chosen needs a choice as numerix hands it over, not \"7:25,100,9,4,1:784\""},
        {{"--report-fd", "x"}, "--report-fd needs the number of an open descriptor, not x"},
        {{"--daily", "2026-02-29"},
         "--daily needs a date of the calendar, YYYY-MM-DD, not \"2026-02-29\""},
        {{"--dealt", "--daily", "2026-12-25"},
         "--dealt and --daily are two ways of play: give one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto options = round_options(c.arguments);
        if (const auto* mistake = std::get_if<std::string>(&options)) {
            // The message is wrapped in the same variant as the expectation, so a mistake where
            // seconds were expected fails the comparison and shows its text.
            EXPECT_EQ((std::variant<int, std::string>{*mistake}), c.seconds);
        } else {
            const auto& got = std::get<RoundOptions>(options);
            EXPECT_EQ((std::variant<int, std::string>{got.seconds}), c.seconds);
            EXPECT_EQ(got.chosen, c.chosen);
        }
    }
}

// 100 50 10 6 2 1 -> 460: 100 x 50 = 5000, then 5000 x 10 = 50000, a five-digit tile in place 1.
RoundRun& with_a_five_digit_tile(RoundRun& run) {
    run.choose_puzzle({100, 50, 10, 6, 2, 1}, {4, 6, 0});
    // After choose_puzzle, because start() reads the chosen draw and lays out the board from it.
    run.start();
    for (const int place : {1, 2}) {
        run.click_place(0);
        run.click_operator(2);  // x
        run.click_place(place);
    }
    // The clicks are only queued here. The tile exists once the caller polls.
    return run;
}

TEST(Round, a_five_digit_tile_and_its_frame_stay_inside_their_place) {
    RoundRun run;
    with_a_five_digit_tile(run);
    // The steps leave no choice under way, so this click makes place 0 the first place and its
    // frame is drawn.
    run.click_place(0);
    ASSERT_FALSE(run.poll());
    ASSERT_EQ(run.round.first_place, 0);
    const PageMemory& page = run.device.page();
    // Chosen: the frame's right side ends before the neighbouring place's area.
    for (int y = 200; y <= 245; ++y) {
        ASSERT_EQ(page.at({109, y}), index_of(Colour::dark_grey)) << "y " << y;
    }
    // The same place again drops the choice, and the frame must go with it.
    run.click_place(0);
    ASSERT_FALSE(run.poll());
    ASSERT_EQ(run.round.first_place, std::nullopt);
    for (int y = 200; y <= 245; ++y) {
        // Runs past x 109 into the neighbouring place, so a piece of the frame left outside its
        // own tile would be found too.
        for (int x = 30; x <= 180; ++x) {
            ASSERT_NE(page.at({x, y}), index_of(Colour::yellow)) << "x " << x << ", y " << y;
        }
    }
    // The number keeps clear of the tile's light rim (white, cyan, light grey on its arc) by
    // two blue pixels or more on every row it covers.
    for (int y = 218; y <= 229; ++y) {
        // Walks each row from the left: over the background, over the rim, then along the blue up
        // to the first pixel of another colour, where the number begins.
        int x = 30;
        while (page.at({x, y}) == index_of(Colour::dark_grey)) {
            ++x;
        }
        while (page.at({x, y}) == index_of(Colour::white) ||
               page.at({x, y}) == index_of(Colour::cyan) ||
               page.at({x, y}) == index_of(Colour::light_grey)) {
            ++x;
        }
        int blue = 0;
        for (; page.at({x, y}) == index_of(Colour::blue); ++x) {
            ++blue;
        }
        EXPECT_GE(blue, 2) << "y " << y;
    }
}

// The clock's digits have no dark grey end point; entry's digits keep theirs.
TEST(Round, the_clocks_digits_leave_out_the_dark_grey_end_point_that_entrys_keep) {
    // Between them these numbers show every digit from 3 to 9, the ones checked one by one below,
    // and 6 has a single digit.
    for (const int seconds : {45, 39, 67, 80, 6}) {
        SCOPED_TRACE(::testing::Message() << seconds << " s");
        // A new page each time, so no pixel of the number before can hide or cause a failure.
        auto page = std::make_unique<PageMemory>();
        Canvas canvas{*page};
        draw_clock(canvas, seconds, 0);
        // Stops above the bar, so only the part of the box with the seconds is searched.
        for (int y = jeu_screen::clock_box.top; y < jeu_screen::clock_bar.top; ++y) {
            for (int x = jeu_screen::clock_box.left; x <= jeu_screen::clock_box.right; ++x) {
                ASSERT_NE(page->at({x, y}), index_of(Colour::dark_grey)) << x << "," << y;
            }
        }
    }
    for (int digit = 3; digit <= 9; ++digit) {
        auto page = std::make_unique<PageMemory>();
        Canvas canvas{*page};
        // digit_glyph takes no coordinates; this point is the only position the canvas is given
        // before the digit is drawn.
        canvas.plot({10, 10}, Colour::black);
        digit_glyph(canvas, digit, DigitColours{Colour::white, Colour::dark_grey});
        // The page is read as one run of bytes, row after row, so the count covers all of it and a
        // second dark grey pixel anywhere would fail.
        const std::uint8_t* first = &page->pixels[0][0];
        EXPECT_EQ(std::count(first, first + page_width * page_height, index_of(Colour::dark_grey)),
                  1)
            << digit;
    }
}

}  // namespace
}  // namespace numerix
