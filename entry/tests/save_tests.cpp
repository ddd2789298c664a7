// Saving the composed entry: the record number chosen, the bytes appended to "chi.dat", the
// confirmation in the message box, and the refusal when no number is left.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/record.h"
#include "entry_run.h"
#include "testing/data_set/data_set_files.h"

namespace numerix::testing {
namespace {

// Reads the file back through DataSet, so a test sees what a reader of the data set would. A
// failed read is reported here and gives an empty vector, which then fails the caller's size check
// instead of asking value() of an error. The placeholder made by initdata counts as a record: one
// save gives size 2, no save gives size 1.
std::vector<Record> saved_records(EntryRun& run) {
    auto records = DataSet{run.folder.path()}.records();
    EXPECT_TRUE(records.ok()) << records.error().describe();
    return records.ok() ? records.value() : std::vector<Record>{};
}

// Fills only the first six places of record.values, which has more than six; the rest stay as a
// default Record has them. A comparison with a saved record therefore also checks that nothing
// stands behind the sixth value.
Record record_of(std::array<int, 3> digits, std::array<int, 6> values, int number) {
    Record record;
    record.digits = digits;
    std::copy(values.begin(), values.end(), record.values.begin());
    record.number = number;
    return record;
}

TEST(Save, the_first_save_after_initdata_is_record_1_appended_in_full) {
    EntryRun run;
    // Read before run(), so the comparison below shows both that the save added its lines at the
    // end and that it left the existing bytes alone.
    const std::string placeholder = run.folder.read("chi.dat");
    run.pick_values({25, 50, 75, 100, 1, 2});
    run.type_digits({3, 0, 7});
    run.click(entrer_point);
    ASSERT_EQ(run.run(), Outcome::script_ran_out);

    EXPECT_EQ(run.folder.read("chi.dat"),
              placeholder + appended_lines({3, 0, 7}, {25, 50, 75, 100, 1, 2}, 1));
    // The list holds nothing but its 1000 line when no freed number is waiting. Record 1 is a new
    // number, so the save must leave the list as it was.
    EXPECT_EQ(run.folder.read("fisup.dat"), "1000\r\n");
    EXPECT_FALSE(run.folder.contains("fisup2.dat"));
    EXPECT_EQ(run.state.record_number, 1);
}

TEST(Save, the_confirmation_names_the_record_in_the_framed_message_box) {
    EntryRun run;
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.type_digits({1, 2, 3});
    run.click(entrer_point);
    ASSERT_EQ(run.run(), Outcome::script_ran_out);

    // The screen text is in code page 437, where 0x82 is é and 0xF8 is °.
    EXPECT_EQ(run.text_at(20, 63, 10), "enregistr\x82");
    // Thirteen columns from 62: the ten of "fichier n°", a blank, the number in column 73 and a
    // blank after it. The colour checks below take the first and last visible character of both
    // lines.
    EXPECT_EQ(run.text_at(23, 62, 13), "fichier n\xF8 1 ");
    for (const auto& [row, column] : {std::pair{20, 63}, {20, 72}, {23, 62}, {23, 73}}) {
        EXPECT_EQ(run.text_colour(row, column), index_of(Colour::cyan));
    }
    // A one-pixel dark-grey frame around the black interior.
    for (const Point frame : {Point{456, 265}, Point{620, 421}, Point{456, 421}, Point{538, 265}}) {
        EXPECT_EQ(run.pixel(frame), index_of(Colour::dark_grey));
    }
    // One pixel in from two opposite corners of the frame is already black, which is what proves
    // the frame one pixel thick.
    EXPECT_EQ(run.pixel({457, 266}), index_of(Colour::black));
    EXPECT_EQ(run.pixel({619, 420}), index_of(Colour::black));
}

// Both Enter keys must lead to the same save. Each gets a fresh EntryRun, so the record number is
// 1 both times, and the trace names the key by its flags.
TEST(Save, enter_saves_the_draw_the_screen_shows_as_entrer_does) {
    for (const KeyPress key : {enter_key, keypad_enter_key}) {
        SCOPED_TRACE(key.flags);
        EntryRun run;
        run.pick_values({10, 9, 8, 7, 6, 5});
        run.type_digits({4, 6, 3});
        run.rest();
        run.key(key);
        run.rest();
        ASSERT_EQ(run.run(), Outcome::script_ran_out);
        const auto records = saved_records(run);
        // The placeholder and the new record; the new one is at index 1 because saves append.
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1], record_of({4, 6, 3}, {10, 9, 8, 7, 6, 5}, 1));
        // A refused Enter sounds a tone, so silence shows that the key was accepted.
        EXPECT_TRUE(run.device.tones.empty());
    }
}

// Entrer is not white in any of these, so Enter saves nothing either: a digit no cell shows
// (digit 1 made 1 by the set-up, or a cleared cell's 0) never reaches "chi.dat".
TEST(Save, enter_refuses_with_the_tone_what_entrer_would_not_take) {
    // Each script brings the entry to a state one step or more short of complete; the loop then
    // adds the Enter key itself, so the scripts must not press it.
    struct Case {
        const char* what;
        std::function<void(EntryRun&)> script;
    };
    const Case cases[] = {
        {"six values, no digit typed",
         [](EntryRun& run) {
             run.pick_values({10, 9, 8, 7, 6, 5});
         }},
        {"six values, two digits typed",
         [](EntryRun& run) {
             run.pick_values({10, 9, 8, 7, 6, 5});
             run.type_digits({4, 6});
         }},
        {"six values, the first digit cleared",
         [](EntryRun& run) {
             // All three digits are typed first and then cell 1 is cleared by a right drag that
             // starts and ends on it. This differs from never typing: the cell was filled once and
             // must count as empty again.
             run.pick_values({10, 9, 8, 7, 6, 5});
             run.type_digits({4, 5, 6});
             run.right_drag(digit_cell_point(1), digit_cell_point(1));
         }},
        {"three digits, five values",
         [](EntryRun& run) {
             run.pick_values({10, 9, 8, 7, 6});
             run.type_digits({1, 2, 3});
         }},
    };
    for (const Case& c : cases) {
        // Four cases with two keys make eight runs, each on its own data set, so a record wrongly
        // saved in one cannot hide in the count of another.
        for (const KeyPress key : {enter_key, keypad_enter_key}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", flags " << key.flags);
            EntryRun run;
            c.script(run);
            run.rest();
            run.key(key);
            run.rest();
            ASSERT_EQ(run.run(), Outcome::script_ran_out);
            // Comparing the whole vector demands exactly one tone: none would mean that the key
            // was ignored, two that it was handled twice.
            EXPECT_EQ(run.device.tones, (std::vector<ToneRecord>{{70, 10}}));
            EXPECT_FALSE(run.state.done);
            EXPECT_EQ(saved_records(run).size(), 1u);
        }
    }
}

// All six values are placed but no digit is typed. The order of the queue is the point of the
// test: right button down on slot 2, Enter, then the release on the same spot.
TEST(Save, enter_while_a_slot_is_being_cleared_saves_nothing) {
    EntryRun run;
    run.pick_values({10, 9, 8, 7, 6, 5});
    run.device.queue_mouse({mouse_button::right, value_slot_point(2)});
    run.key(enter_key);  // comes while the right button is still down over the band
    run.device.queue_mouse({0, value_slot_point(2)});
    run.rest();
    ASSERT_EQ(run.run(), Outcome::script_ran_out);
    // Slot 2 held 9, the second value picked. Its 0 shows that the clearing went through to the
    // end although a key arrived in the middle of it.
    EXPECT_EQ(run.state.values[2], 0);
    EXPECT_FALSE(run.state.done);
    EXPECT_EQ(saved_records(run).size(), 1u);
}

// Builds the text of a records file whose records differ only in their number, kept in the order
// given, so a test can leave gaps or put the highest number anywhere.
std::string records_file(const std::vector<int>& numbers) {
    std::vector<testing::FiledRecord> records;
    for (const int number : numbers) {
        records.emplace_back(record_of({5, 5, 5}, {1, 1, 1, 1, 1, 1}, number));
    }
    return testing::records_text(records);
}

// The free-number list before the save, the number the save must take from it, and the list it
// must leave behind.
struct ReuseCase {
    const char* free_list;
    int number;
    const char* free_list_after;
};

// In the first case 3 is taken and its line goes. In the second, 3 is listed twice: both lines go
// at once, or a later save would give out 3 again, and 7 stays. In the third, the blanks round 7
// do not matter, and 7 is taken although the highest record filed is 5.
TEST(Save, a_freed_number_is_reused_first_and_its_record_appended_last) {
    const ReuseCase cases[] = {
        {"1000\r\n3\r\n", 3, "1000\r\n"},
        {"1000\r\n7\r\n3\r\n3\r\n", 3, "1000\r\n7\r\n"},
        {"1000\r\n 7 \r\n", 7, "1000\r\n"},
    };
    for (const ReuseCase& c : cases) {
        SCOPED_TRACE(c.free_list);
        EntryRun run;
        const std::string before = records_file({1, 2, 4, 5});
        run.folder.write("chi.dat", before);
        run.folder.write("fisup.dat", c.free_list);
        run.pick_values({1, 2, 3, 4, 5, 6});
        run.type_digits({4, 2, 0});
        run.click(entrer_point);
        ASSERT_EQ(run.run(), Outcome::script_ran_out);

        // Number 3 would fit between records 2 and 4, but the file is not kept in number order:
        // the old bytes stay in front and the new record follows them.
        EXPECT_EQ(run.folder.read("chi.dat"),
                  before + appended_lines({4, 2, 0}, {1, 2, 3, 4, 5, 6}, c.number));
        EXPECT_EQ(run.folder.read("fisup.dat"), c.free_list_after);
        EXPECT_EQ(run.text_at(23, 62, 13), "fichier n\xF8 " + std::to_string(c.number) + " ");
    }
}

TEST(Save, with_no_number_left_the_refusal_tone_sounds_and_nothing_changes) {
    EntryRun run;
    // The highest number, 999, stands in the middle and 3 comes last. A choice based on the last
    // record alone would find 4 free and wrongly save.
    const std::string before = records_file({998, 999, 3});
    run.folder.write("chi.dat", before);
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.type_digits({1, 2, 3});
    run.click(entrer_point);
    // The refusal here also ends the program, unlike the refusal of an incomplete draw, after
    // which entry goes on waiting for input.
    ASSERT_EQ(run.run(), Outcome::program_ended);

    EXPECT_EQ(run.device.tones, (std::vector<ToneRecord>{{70, 10}}));
    EXPECT_EQ(run.folder.read("chi.dat"), before);
    EXPECT_EQ(run.folder.read("fisup.dat"), "1000\r\n");
    // Zero characters mean that nothing was ever printed there. The count and character form is
    // needed because a literal would end at its first zero.
    EXPECT_EQ(run.text_at(20, 63, 10), std::string(10, '\0')) << "no confirmation";
    EXPECT_TRUE(value_slot_shows(run, 1, 1)) << "the screen is left as it was";
}

TEST(Save, a_missing_free_number_list_stops_the_program_with_a_report) {
    EntryRun run;
    const std::string before = run.folder.read("chi.dat");
    // Removed after EntryRun has set up its folder and before run(), so the save meets a folder
    // without the list.
    std::filesystem::remove(run.folder / "fisup.dat");
    run.pick_values({1, 2, 3, 4, 5, 6});
    run.type_digits({1, 2, 3});
    run.click(entrer_point);
    ASSERT_EQ(run.run(), Outcome::program_failed);

    // The failure has to be there before it is dereferenced below; the report must name the file
    // so that the user knows which one to restore.
    ASSERT_TRUE(run.failure);
    EXPECT_NE(run.failure->describe().find("fisup.dat"), std::string::npos)
        << run.failure->describe();
    // A record cannot be numbered without the list, so the failure must come before any byte is
    // appended.
    EXPECT_EQ(run.folder.read("chi.dat"), before);
}

}  // namespace
}  // namespace numerix::testing
