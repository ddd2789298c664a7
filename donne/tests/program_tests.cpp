// donne as a program on a headless display: the choices made with the keys and the mouse, the
// draw dealt and saved, the choices kept, and a damaged file of choices set aside.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "data/data_set.h"
#include "data/deal_settings.h"
#include "solver/solver.h"
#include "testing/headless/headless.h"
#include "testing/in_process/hit_edges.h"
#include "toolkit/buttons.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// Where a person aims: the middle of a row's k-th choice button, and "Jouer".
constexpr Point choice(int row, int k) {
    // Rows count from 1 and are 16 pixels high, buttons stand 55 apart, and the click lands 23
    // pixels right of the point that framed reads. choice(7, 4) is {196 + 220 + 23, 96 + 7}, that
    // is {439, 103}.
    return {196 + 55 * k + 23, (row - 1) * 16 + 7};
}
constexpr int large_row = 7;
constexpr int seconds_row = 11;
constexpr int solvable_row = 15;
constexpr Point jouer{122, 335};

// Yellow frames the chosen button of a row, one pixel left of its face.
bool framed(const testing::HeadlessDisplay& display, int row, int k) {
    // Only one pixel is read, at the height choice clicks, so the frame must cross that spot. Row
    // 7, button 2 reads {306, 103}.
    return display.pixel({196 + 55 * k, (row - 1) * 16 + 7}) == 14;
}

::testing::AssertionResult act(testing::HeadlessDisplay& display,
                               std::initializer_list<const char*> keys) {
    // Waiting for idle after each key makes the next key, or the caller's pixel check, meet a
    // finished screen. The first failure stops the sequence and names its key.
    for (const char* key : keys) {
        if (auto done = display.key(key); !done) {
            return done << " (" << key << ")";
        }
        if (auto idle = display.wait_idle(); !idle) {
            return idle << " (after " << key << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The Records after the placeholder.
std::vector<Record> dealt_records(const std::filesystem::path& folder) {
    // A failed read is recorded as a test failure, and the loop below then runs over an empty
    // vector instead of dereferencing an error, so callers get no records and must check the size
    // before indexing.
    Result<std::vector<Record>> records = DataSet{folder}.records();
    EXPECT_TRUE(records) << records.error().describe();
    std::vector<Record> dealt;
    for (const Record& record : records ? *records : std::vector<Record>{}) {
        if (record.number != 0) {
            dealt.push_back(record);
        }
    }
    return dealt;
}

// Only the first six values are counted, and 10 itself is not large: 75, 100, 7, 2, 9, 10 gives 2.
int large_values(const Record& record) {
    return static_cast<int>(std::count_if(record.values.begin(), record.values.begin() + 6,
                                          [](int value) { return value > 10; }));
}

TEST(DonneProgram, the_choices_made_deal_a_draw_saved_named_and_kept) {
    testing::HeadlessDisplay display;
    ASSERT_TRUE(DataSet{display.folder()}.initialise());
    auto donne = display.start("donne");
    ASSERT_TRUE(display.wait_idle()) << donne.output();
    EXPECT_TRUE(framed(display, large_row, 2)) << "two large values unless chosen";
    EXPECT_FALSE(framed(display, large_row, 4));

    // Four differs from the two framed at the start, so the checks below can tell a choice made
    // from the default.
    ASSERT_TRUE(act(display, {"kp4"}));
    EXPECT_TRUE(framed(display, large_row, 4));
    EXPECT_FALSE(framed(display, large_row, 2));
    // Button 3 of the seconds row stands for 90 and button 0 of the solvable row is saved as 1,
    // which gives the "4,90,1" expected in donne.dat below.
    for (Point p : {choice(seconds_row, 3), choice(solvable_row, 0)}) {
        ASSERT_TRUE(display.click(p));
        ASSERT_TRUE(display.wait_idle());
    }
    EXPECT_TRUE(framed(display, seconds_row, 3));
    EXPECT_TRUE(framed(display, solvable_row, 0));
    ASSERT_TRUE(display.click(jouer));
    // The files are read only after the program has ended, so its saves are complete by then.
    EXPECT_EQ(donne.wait_for_exit(), 0) << donne.output();

    const std::vector<Record> dealt = dealt_records(display.folder());
    ASSERT_EQ(dealt.size(), 1u);
    EXPECT_EQ(dealt[0].number, 1);
    EXPECT_EQ(large_values(dealt[0]), 4);
    const ChosenPuzzle chosen = chosen_puzzle_of(dealt[0]);
    // The three digits are joined into the number to reach: 9, 8, 7 becomes 987. The solver then
    // works the draw out afresh, without relying on anything donne reported.
    Puzzle puzzle{{chosen.values.begin(), chosen.values.end()},
                  chosen.digits[0] * 100 + chosen.digits[1] * 10 + chosen.digits[2]};
    EXPECT_TRUE(best_answer(puzzle).exact) << "\"faisable\": only a draw with an exact answer";
    EXPECT_EQ(display.files().read("ouv.dat"), "1,1\r\n") << "named for jeu, as lire names one";
    EXPECT_EQ(display.files().read("donne.dat"), "4,90,1\r\n");

    // The next time, the choices kept; --again deals with them at once, without the screen.
    auto again = display.start("donne", {"--again"});
    EXPECT_EQ(again.wait_for_exit(), 0) << again.output();
    // This stops the test if the second draw is missing, since the next line indexes it.
    ASSERT_EQ(dealt_records(display.folder()).size(), 2u);
    EXPECT_EQ(large_values(dealt_records(display.folder())[1]), 4);
    auto shown = display.start("donne");
    ASSERT_TRUE(display.wait_idle()) << shown.output();
    // This run gets no key or click before the check, so the three frames can come only from the
    // choices kept on disk.
    EXPECT_TRUE(framed(display, large_row, 4) && framed(display, seconds_row, 3) &&
                framed(display, solvable_row, 0));
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(shown.wait_for_exit(), 0) << shown.output();
    EXPECT_EQ(dealt_records(display.folder()).size(), 2u) << "Escape deals nothing";
}

// The main keyboard chooses by the character its key typed on the person's layout, whatever the
// key's place; the keypad by its keys.
TEST(DonneProgram, the_main_keyboard_chooses_by_the_character_typed_not_by_the_keys_place) {
    constexpr std::uint8_t plain = key_flag::num_lock;
    constexpr std::uint8_t left_shift = key_flag::num_lock | key_flag::left_shift;
    constexpr std::uint8_t right_shift = key_flag::num_lock | key_flag::right_shift;
    // The presses go to one running program, so their order matters: each starts from the choice
    // the previous one left. A press that must choose nothing expects the earlier value, as "&"
    // keeps the default 2 and the quote keeps the 0 chosen just before it.
    const struct {
        const char* press;
        KeyPress key;
        int framed;  // the large values framed after it
    } presses[] = {
        {"French, \"&\" on the key of 1", {plain, 2, U'&'}, 2},
        {"French, Shift and the key of 3", {left_shift, 4, U'3'}, 3},
        {"US, the key of 0", {plain, 11, U'0'}, 0},
        {"French, the key of 3 without Shift (a quote)", {plain, 4, U'"'}, 0},
        {"French, right Shift and the key of 1", {right_shift, 2, U'1'}, 1},
        {"a 4 typed by a key outside the top row", {plain, 16, U'4'}, 4},
        {"keypad 2", {plain, scan_code::keypad_digits[2], U'2'}, 2},
    };
    testing::HeadlessDisplay display;
    ASSERT_TRUE(DataSet{display.folder()}.initialise());
    auto donne = display.start("donne");
    ASSERT_TRUE(display.wait_idle()) << donne.output();
    for (const auto& p : presses) {
        SCOPED_TRACE(p.press);
        ASSERT_TRUE(display.key(p.key));
        ASSERT_TRUE(display.wait_idle());
        // Every button of the row is checked, not just the expected one, so a frame left behind on
        // the old choice fails too.
        for (int k = 0; k <= most_large_values; ++k) {
            EXPECT_EQ(framed(display, large_row, k), k == p.framed) << k;
        }
    }
    ASSERT_TRUE(display.key("escape"));
    EXPECT_EQ(donne.wait_for_exit(), 0) << donne.output();
}

// The session's `numerix daily`: the day's draw of the date, saved and named as "Jouer" saves
// and names a draw, and told with the seconds of the day's round whatever the choices kept.
TEST(DonneProgram, the_days_draw_of_a_date_is_dealt_at_once_and_told_with_its_45_seconds) {
    testing::HeadlessDisplay display;
    ASSERT_TRUE(DataSet{display.folder()}.initialise());
    // These kept choices contradict the day's draw on purpose: no large value and 90 seconds,
    // against the 75, 100 and 45 expected in the report. A daily deal that used them would show
    // it.
    display.files().write("donne.dat", "0,90,1\r\n");
    // Descriptor 1 is standard output, so the report arrives in daily.output().
    auto daily = display.start("donne", {"--daily", "2026-12-25", "--report-fd", "1"});
    EXPECT_EQ(daily.wait_for_exit(), 0) << daily.output();
    // The whole report is compared, so the date must give this same draw on each run; a change in
    // how the day's draw is made breaks this line.
    EXPECT_EQ(daily.output(), "1:75,100,7,2,9,10:987\n45\n2026-12-25\n");
    const std::vector<Record> dealt = dealt_records(display.folder());
    ASSERT_EQ(dealt.size(), 1u);
    EXPECT_EQ(display.files().read("ouv.dat"), "1,1\r\n");
    EXPECT_EQ(display.files().read("donne.dat"), "0,90,1\r\n") << "the choices are left alone";

    // 2026 is not a leap year, so it has no 29 February; the other two are a date without dashes
    // and an empty one. Each must exit with 2, and the count after the loop shows that none dealt
    // a draw.
    for (const char* date : {"2026-02-29", "20261225", ""}) {
        auto refused = display.start("donne", {"--daily", date});
        EXPECT_EQ(refused.wait_for_exit(), 2) << date;
        EXPECT_NE(refused.output().find("--daily needs a date of the calendar"), std::string::npos)
            << refused.output();
    }
    EXPECT_EQ(dealt_records(display.folder()).size(), 1u);
}

// sizeof covers the whole page only while pixels is an array member; for a pointer it would
// compare just the pointer's few bytes.
bool same_pixels(const PageMemory& a, const PageMemory& b) {
    return std::memcmp(a.pixels, b.pixels, sizeof a.pixels) == 0;
}

bool shows_bilan(const testing::HeadlessDisplay& display) {
    return display.text_row(2).find("bilan de vos parties") != std::string::npos;
}

// "Bilan" runs the record screen on the deal screen's display, and a click or a key there
// brings the deal screen back as it was, the choices made so far with it.
TEST(DonneProgram, bilan_acts_at_each_inner_edge_and_the_deal_screen_comes_back_as_it_was) {
    testing::HeadlessDisplay display;
    ASSERT_TRUE(DataSet{display.folder()}.initialise());
    auto donne = display.start("donne");
    ASSERT_TRUE(display.wait_idle()) << donne.output();
    // A choice other than the default is made before the picture is taken, so a deal screen that
    // came back with fresh choices would differ from it.
    ASSERT_TRUE(act(display, {"kp4"}));
    auto deal_screen = std::make_unique<PageMemory>();
    // The pixels are copied because the display goes on changing while the loops below compare
    // against this moment.
    std::memcpy(deal_screen->pixels, display.page().pixels, sizeof deal_screen->pixels);

    const testing::HitEdges edges =
        testing::hit_edges(inside_outline(button_frame(360, 320, 84, 30)));
    // A point inside must open the record screen, which then needs a click to leave it. A point
    // outside must change nothing, so the same comparison with the saved picture ends both cases.
    for (const bool inside : {true, false}) {
        for (const Point p : inside ? edges.inside : edges.outside) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
            ASSERT_TRUE(display.click(p));
            ASSERT_TRUE(display.wait_idle());
            EXPECT_EQ(shows_bilan(display), inside);
            if (inside) {
                ASSERT_TRUE(display.click({10, 10}));
                ASSERT_TRUE(display.wait_idle());
            }
            EXPECT_TRUE(same_pixels(display.page(), *deal_screen));
        }
    }
    // The character is typed as text, so both the small and the capital letter are tried.
    for (const char* key : {"b", "B"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(display.ctl({"type", key}).status, 0);
        ASSERT_TRUE(display.wait_idle());
        EXPECT_TRUE(shows_bilan(display));
        ASSERT_TRUE(act(display, {"escape"})) << "any key leaves it";
        EXPECT_TRUE(same_pixels(display.page(), *deal_screen));
    }
    // Equal pixels show only that the picture came back; dealing shows that the choice behind it
    // survived too.
    ASSERT_TRUE(display.click(jouer));
    EXPECT_EQ(donne.wait_for_exit(), 0) << donne.output();
    // at(0) throws when no draw was dealt, which fails the test instead of reading past the end.
    EXPECT_EQ(large_values(dealt_records(display.folder()).at(0)), 4) << "the choice made before";
}

TEST(DonneProgram, a_damaged_file_of_choices_is_said_in_one_line_and_set_aside) {
    testing::HeadlessDisplay display;
    ASSERT_TRUE(DataSet{display.folder()}.initialise());
    // 47 is not one of the four lengths of a round, while the 2 and the 0 around it match the
    // defaults.
    display.files().write("donne.dat", "2,47,0\r\n");
    auto donne = display.start("donne");
    ASSERT_TRUE(display.wait_idle()) << donne.output();
    // Fresh choices are two large values, button 1 of the seconds row (45) and button 1 of the
    // solvable row, which is saved as 0.
    EXPECT_TRUE(framed(display, large_row, 2) && framed(display, seconds_row, 1) &&
                framed(display, solvable_row, 1))
        << "the choices start afresh";
    // Choosing 0 and pressing Enter deals as "Jouer" does, and shows that the program is still
    // usable after the message.
    ASSERT_EQ(display.ctl({"type", "0"}).status, 0);
    ASSERT_TRUE(display.wait_idle());
    ASSERT_TRUE(display.key("enter"));
    EXPECT_EQ(donne.wait_for_exit(), 0);
    // The entire output is compared, so a second message or a repeated one would fail.
    EXPECT_EQ(donne.output(),
              "donne: donne.dat: cannot read: the seconds of a round (30, 45, 60 or 90) is 47 "
              "on line 1; the choices start afresh\n");
    // The saved line holds the new 0 and the default 45, so nothing of the refused 47 remains in
    // it.
    EXPECT_EQ(display.files().read("donne.dat"), "0,45,0\r\n");
    ASSERT_EQ(dealt_records(display.folder()).size(), 1u);
    EXPECT_EQ(large_values(dealt_records(display.folder())[0]), 0);
}

}  // namespace
}  // namespace numerix
