/*
 * Tests stepping with the arrows, buttons that must stay without effect, press and release
 * tracking, auto-repeat and Escape. Most tests write a data set, call start(), queue mouse and key
 * readings on a scripted device and let poll() run the loop over them. poll() compares equal to
 * LoopEnd::exit when the loop has ended and tests false when it has not. The checks then read the
 * state, the screen and the device's pointer counter, where 0 means that hides and shows balance.
 */
#include <cstring>
#include <memory>

#include "lire_fixture.h"

namespace numerix {
namespace {

struct StepCase {
    std::vector<int> records;
    int current;
    void (*step)(LireState&);
    int expected;
    // The expected screen text, including the two blanks printed after the number.
    std::string display;
};

TEST_F(LireTest, next_and_previous_wrap_around_and_show_zero_without_records) {
    const StepCase cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, 7, next, 1, "fichier n° 1  "},
        {{1, 2, 3, 4, 5, 6, 7}, 1, previous, 7, "fichier n° 7  "},
        {{1, 2, 3, 4, 5, 6, 7}, 3, next, 4, "fichier n° 4  "},
        {{}, 1, next, 0, "fichier n° 0  "},
        {{}, 1, previous, 0, "fichier n° 0  "},
        {{}, 0, previous, 0, "fichier n° 0  "},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.records.size() << " records, from " << c.current);
        std::vector<Record> records;
        for (int number : c.records) {
            records.push_back(sample_record(number));
        }
        // Data and start are renewed for each case, so none depends on the number or text the
        // previous one left.
        write_data(records);
        start();
        state.current_number = c.current;
        c.step(state);
        EXPECT_EQ(state.current_number, c.expected);
        // Fourteen columns: ten for "fichier n°", two for the space and digit, two for the
        // trailing blanks.
        EXPECT_EQ(text_at(24, 31, 14), c.display);
        EXPECT_EQ(device.pointer_counter, 0);
    }
}

TEST_F(LireTest, a_shorter_number_leaves_no_stray_digit_of_a_longer_one) {
    write_data(sample_records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    start();
    state.current_number = 9;
    next(state);
    EXPECT_EQ(text_at(24, 31, 15), "fichier n° 10  ");
    // The first blank after the 9 overwrites the 0 of 10. The fifteenth column is still blank from
    // the longer text.
    previous(state);
    EXPECT_EQ(text_at(24, 31, 15), "fichier n° 9   ");
}

TEST_F(LireTest, jouer_and_the_question_mark_do_nothing_while_no_record_is_open) {
    write_data(sample_records({1, 2}));
    start();
    const std::string open_record_before = folder.read(data_file::open_record);
    // A copy of the whole page taken before the clicks, so the memcmp at the end catches even a
    // pressed look that was not undone.
    auto before = std::make_unique<PageMemory>();
    std::memcpy(before->pixels, device.page().pixels, sizeof before->pixels);

    for (Point p : {jouer_point, question_mark_point}) {
        click(p);
    }
    EXPECT_FALSE(poll());
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(state.exit_flag);
    EXPECT_EQ(folder.read(data_file::open_record), open_record_before);
    EXPECT_EQ(std::memcmp(before->pixels, device.page().pixels, sizeof before->pixels), 0);
}

TEST_F(LireTest, buttons_that_need_records_press_and_release_but_do_nothing_without_them) {
    write_data({});
    start();
    const std::string records_before = folder.read(data_file::records);
    for (Point p : {effacer_point, ouvrir_point, renumber_point}) {
        click(p);
    }
    EXPECT_FALSE(poll());
    EXPECT_TRUE(runs.empty());
    // No tone either: the clicks are ignored silently instead of being refused.
    EXPECT_TRUE(device.tones.empty());
    EXPECT_EQ(folder.read(data_file::records), records_before);
    EXPECT_EQ(folder.read(data_file::free_numbers), "1000\r\n");
    EXPECT_EQ(device.pointer_counter, 0);
}

TEST_F(LireTest, retour_ends_the_loop_only_on_a_release_inside_it) {
    write_data(sample_records({1}));
    start();
    device.queue_mouse({mouse_button::left, retour_point});
    // The release is at a point outside Retour's frame, so the press is abandoned and the loop
    // goes on.
    device.queue_mouse({0, {300, 200}});
    EXPECT_FALSE(poll());
    EXPECT_FALSE(state.exit_flag);

    click(retour_point);
    EXPECT_EQ(poll(), LoopEnd::exit);
    // Leaving through Retour keeps the pointer hidden, hence a counter below zero.
    EXPECT_LT(device.pointer_counter, 0);
}

TEST_F(LireTest, a_press_dragged_onto_a_button_starts_its_tracking) {
    write_data(sample_records({1, 2, 3}));
    start();
    // The press begins off the button and the mouse moves onto it still held; the release there
    // counts as a click.
    device.queue_mouse({mouse_button::left, {300, 200}});
    device.queue_mouse({mouse_button::left, retour_point});
    device.queue_mouse({0, retour_point});
    EXPECT_EQ(poll(), LoopEnd::exit);
}

struct RepeatCase {
    std::chrono::microseconds held;
    // Includes the step made at the press itself, so it is 1 even for a press of no length.
    int steps;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in RepeatCase's namespace.
void PrintTo(const RepeatCase& c, std::ostream* out) {
    *out << "held " << c.held.count() << " us, " << c.steps << " steps";
}

// The scripted clock moves 1 microsecond per mouse reading and jumps over the delays, so a press
// held for `held` sees the reading after the first delay at 700001 us, and one every 60001 us on.
class AutoRepeatTest : public LireTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(AutoRepeatTest, steps_at_the_press_after_the_first_delay_then_once_per_repeat_delay) {
    write_data(sample_records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    start();
    // The second argument is how long the scripted clock keeps the mouse in this state.
    device.queue_mouse({mouse_button::left, next_point}, GetParam().held);
    device.queue_mouse({0, next_point});
    EXPECT_FALSE(poll());
    // Browsing starts at number 1, and twelve records leave room for every case without wrapping.
    EXPECT_EQ(state.current_number, 1 + GetParam().steps);
    EXPECT_EQ(device.pointer_counter, 0);
}

using std::chrono::microseconds;
// Repeats fall at 700001, 760002 and 820003 us. So 500000 us gives only the step at the press,
// 730000 adds the first repeat, 790000 the second and 850000 the third.
INSTANTIATE_TEST_SUITE_P(HeldFor, AutoRepeatTest,
                         ::testing::Values(RepeatCase{microseconds{0}, 1},
                                           RepeatCase{microseconds{500000}, 1},
                                           RepeatCase{microseconds{730000}, 2},
                                           RepeatCase{microseconds{790000}, 3},
                                           RepeatCase{microseconds{850000}, 4}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must differ within the suite.
                             return std::to_string(info.param.held.count()) + "us";
                         });

TEST_F(LireTest, moving_out_of_a_held_arrow_pauses_the_stepping_without_ending_it) {
    write_data(sample_records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    start();
    state.current_number = 10;
    // Two steps fall in this stretch, at the press and at 700001 us, taking 10 to 8.
    device.queue_mouse({mouse_button::left, previous_point}, microseconds{730000});
    // Long enough for three repeats, but outside the arrow none is made.
    device.queue_mouse({mouse_button::left, {300, 200}}, microseconds{200000});
    device.queue_mouse({mouse_button::left, previous_point}, microseconds{100000});
    device.queue_mouse({0, previous_point});
    EXPECT_FALSE(poll());
    // At the press, after the first delay, then twice more once back inside.
    EXPECT_EQ(state.current_number, 10 - 4);
}

TEST_F(LireTest, escape_during_an_auto_repeat_ends_the_loop_after_that_pass) {
    write_data(sample_records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    start();
    device.queue_mouse({mouse_button::left, next_point}, microseconds{790000});
    key(key_flag::num_lock, scan_code::escape);
    device.queue_mouse({0, next_point});
    EXPECT_EQ(poll(), LoopEnd::exit);
    // The three steps that a 790000 us hold makes without Escape, from 1 to 4: the key does not
    // cut the repeat short.
    EXPECT_EQ(state.current_number, 4);
}

TEST_F(LireTest, escape_during_an_auto_repeat_ends_the_program_at_the_release) {
    // There is no start() here, since run_lire draws the screen and makes the first restart
    // itself. The whole script must therefore be queued before the call.
    write_data(sample_records({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Escape arrives during the first delay; the button is held 0.79 s.
    device.queue_mouse({mouse_button::left, next_point}, microseconds{790000});
    key(key_flag::num_lock, scan_code::escape);
    device.queue_mouse({0, next_point});
    // The script runs out (ScriptExhausted) if the program does not end at the release.
    EXPECT_THROW(run_lire(state), ProgramEnd);
    // Checks that the release was consumed too, so the program did not end before it.
    EXPECT_TRUE(device.script_done());
    // Still stepping past the first delay, Escape notwithstanding: at the press, at 0.7 s and at
    // 0.76 s.
    EXPECT_EQ(state.current_number, 4);
    // This is the left end of the white line, the last step of closing_picture, so white here
    // shows that the table was drawn to its end.
    EXPECT_EQ(pixel({46, 341}), index_of(Colour::white)) << "the closing picture";
}

}  // namespace
}  // namespace numerix
