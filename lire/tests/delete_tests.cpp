/*
 * Deletes records through the real polling loop: every test writes its data files, starts the
 * screen, puts a number straight into the state and queues a click on "Effacer". Outcomes are read
 * back from the record file, the list of free numbers, the text grid and the state. The files must
 * exist before start(), and the number is set after it because the browser restart goes back to 1.
 */
#include "lire_fixture.h"

namespace numerix {
namespace {

TEST_F(LireTest, delete_drops_the_record_lists_its_number_and_says_so) {
    // entry's layout B on the way in; everything comes back in layout A.
    testing::write_data_set(
        folder.path(), {.records = testing::in_layout(sample_records({1, 2, 3, 4, 5}), Layout::b)});
    start();
    state.current_number = 3;
    click(effacer_point);
    // An empty result means the script ran out, so the delete neither ended nor restarted the
    // loop.
    EXPECT_FALSE(poll());

    EXPECT_EQ(folder.read(data_file::records), chi_text(sample_records({1, 2, 4, 5})));
    EXPECT_EQ(folder.read(data_file::free_numbers), "1000\r\n 3 \r\n");
    EXPECT_EQ(text_at(22, 61, 20), padded("fichier effacé", 20));
    EXPECT_EQ(text_at(20, 61, 20), padded("", 20));  // the count text is gone
    EXPECT_FALSE(folder.contains(data_file::records_temporary));
    EXPECT_FALSE(state.record_open_flag);
    EXPECT_EQ(state.current_number, 3);
    EXPECT_EQ(state.highest_number, 5);
    EXPECT_EQ(device.pointer_counter, 0);
}

TEST_F(LireTest, deleting_a_number_already_deleted_keeps_every_record_and_lists_it_again) {
    write_data(sample_records({1, 2, 4, 5}), {3});
    start();
    state.current_number = 3;
    click(effacer_point);
    EXPECT_FALSE(poll());
    EXPECT_EQ(folder.read(data_file::records), chi_text(sample_records({1, 2, 4, 5})));
    // The number is appended without a look at the list, hence 3 stands there twice.
    EXPECT_EQ(folder.read(data_file::free_numbers), "1000\r\n 3 \r\n 3 \r\n");
}

TEST_F(LireTest, the_highest_number_stays_reachable_after_its_delete) {
    write_data(sample_records({1, 2, 3}));
    start();
    state.current_number = 3;
    click(effacer_point);
    EXPECT_FALSE(poll());
    // The highest number stays 3 after the delete, so a step on and a step back end on 3 again.
    next(state);
    previous(state);
    EXPECT_EQ(state.current_number, 3);
}

TEST_F(LireTest, showing_a_deleted_number_reports_it_with_the_tone_every_time) {
    write_data(sample_records({1, 2, 3, 4, 5}));
    start();
    state.current_number = 3;
    click(effacer_point);
    device.queue_mouse({0, {0, 0}});
    press_enter();
    press_enter();
    EXPECT_FALSE(poll());

    EXPECT_TRUE(runs.empty());
    // One refusal per Enter; the delete itself sounds nothing.
    EXPECT_EQ(device.tones, refusal_tones(2));
    EXPECT_EQ(text_at(20, 61, 20), padded("   fichier", 20));
    EXPECT_EQ(text_at(22, 61, 20), padded("  effacé par", 20));
    EXPECT_EQ(text_at(24, 61, 20), padded("l'utilisateur", 20));
    EXPECT_FALSE(state.record_open_flag);
    EXPECT_EQ(label_colours(device.page(), lire_screen::jouer_frame, Colour::blue),
              std::set<int>{index_of(Colour::dark_grey)});
}

}  // namespace
}  // namespace numerix
