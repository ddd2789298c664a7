/*
 * Covers what showing a record does: the hand-over file written for "affiche.exe", the mode that
 * counts repeated showings, and the refusal when a number has no record. Some tests call the
 * handlers directly, others go through queued clicks and keys. The state remembers the record last
 * shown apart from the current number, and several tests depend on the two differing. The
 * fixture's recorder keeps the hand-over as it stood at each start, so earlier versions can still
 * be compared after the file is rewritten.
 */
#include "lire_fixture.h"

namespace numerix {
namespace {

// One click and two Enters ask for record 4 three times, which shows that both ways in share the
// same count of showings.
TEST_F(LireTest, the_same_record_three_times_is_handed_over_in_mode_1_then_2_then_not_at_all) {
    write_data(sample_records({1, 2, 3, 4, 5}));
    start();
    state.current_number = 4;
    click(ouvrir_point);
    press_enter();
    press_enter();
    EXPECT_FALSE(poll());

    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].name, "affiche.exe");
    EXPECT_EQ(last_line(runs[0].hand_over), "1,0,4,1,11");
    EXPECT_EQ(last_line(runs[1].hand_over), "1,0,4,2,11");
    // The third request must not rewrite the file, so it still equals what the second run found.
    EXPECT_EQ(folder.read(data_file::hand_over), runs[1].hand_over);
    EXPECT_TRUE(device.tones.empty());
    // The third request showed nothing, yet leaves the record open.
    EXPECT_TRUE(state.record_open_flag);
    EXPECT_EQ(label_colours(device.page(), lire_screen::jouer_frame, Colour::blue),
              std::set<int>{index_of(Colour::cyan)});
    EXPECT_EQ(label_colours(device.page(), lire_screen::question_mark_frame, Colour::blue),
              std::set<int>{index_of(Colour::red)});
    EXPECT_EQ(device.pointer_counter, 0);
}

TEST_F(LireTest, a_second_showing_clears_nothing_that_the_first_one_prepared) {
    write_data(sample_records({1, 2, 3, 4, 5}));
    start();
    state.current_number = 4;
    show_handler(state);
    // What "affiche.exe" would leave in the record area and the message panel.
    system.screen().plot({100, 200}, Colour::yellow);
    // One marker lies in each area, so a clearing of either one shows up on its own.
    system.screen().plot({500, 300}, Colour::yellow);
    show_handler(state);
    EXPECT_EQ(pixel({100, 200}), index_of(Colour::yellow));
    EXPECT_EQ(pixel({500, 300}), index_of(Colour::yellow));
    // Another record starts over: both are cleared, the panel ruled.
    state.current_number = 5;
    show_handler(state);
    EXPECT_EQ(pixel({100, 200}), index_of(Colour::dark_grey));
    EXPECT_EQ(pixel({500, 300}), index_of(Colour::black));
    EXPECT_EQ(pixel({500, 295}), index_of(Colour::dark_grey));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(last_line(runs[2].hand_over), "1,0,5,1,11");
}

// Every value, table cell and digit is set by hand so that a swapped row or column changes the
// text. The eleven values take a line each, the three table rows follow, and the last line joins
// digits 3,5,7 with mode 1 and 11.
TEST_F(LireTest, the_hand_over_file_holds_values_table_rows_then_digits_mode_and_11) {
    Record record;
    record.digits = {3, 5, 7};
    record.values = {1, 2, 3, 4, 5, 100, 0, 0, 0, 0, 0};
    record.table = {{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}};
    record.number = 1;
    write_data({record});
    start();
    show_handler(state);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].hand_over,
              "1\r\n2\r\n3\r\n4\r\n5\r\n100\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
              "1,2,3,4,5\r\n6,7,8,9,10\r\n11,12,13,14,15\r\n3,5,7,1,11\r\n");
}

TEST_F(LireTest, jouer_names_the_current_number_while_the_hand_over_keeps_the_shown_one) {
    write_data(sample_records({1, 2, 3, 4, 5}));
    start();
    state.current_number = 4;
    click(ouvrir_point);
    // Moves the current number to 5 without showing it, while record 4 stays the one handed over.
    // The question mark then works on 4, but "Jouer" writes 5.
    click(next_point);
    click(question_mark_point);
    click(jouer_point);
    EXPECT_EQ(poll(), LoopEnd::exit);

    EXPECT_EQ(folder.read(data_file::open_record), "1,5\r\n");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].name, "calcul.exe");
    EXPECT_EQ(last_line(runs[1].hand_over), "1,0,4,1,11");
    EXPECT_EQ(last_line(folder.read(data_file::hand_over)), "1,0,4,1,11");
    // The loop ends with the pointer still hidden.
    EXPECT_LT(device.pointer_counter, 0);
}

TEST_F(LireTest, the_calculation_handler_restores_the_panel_labels_and_the_pointer) {
    write_data(sample_records({1, 2}));
    start();
    show_handler(state);
    std::set<int> question_mark_while_running;
    // Replaces the fixture's recorder, so the label is sampled at the moment the calculation
    // program would be running. The question mark must be dark grey then and red again afterwards.
    state.run_program = [&](std::string_view) {
        question_mark_while_running =
            label_colours(device.page(), lire_screen::question_mark_frame, Colour::blue);
    };
    calculation_handler(state);
    EXPECT_EQ(question_mark_while_running, std::set<int>{index_of(Colour::dark_grey)});
    EXPECT_EQ(label_colours(device.page(), lire_screen::retour_frame, Colour::blue),
              std::set<int>{index_of(Colour::cyan)});
    EXPECT_EQ(label_colours(device.page(), lire_screen::jouer_frame, Colour::blue),
              std::set<int>{index_of(Colour::cyan)});
    EXPECT_EQ(label_colours(device.page(), lire_screen::question_mark_frame, Colour::blue),
              std::set<int>{index_of(Colour::red)});
    EXPECT_EQ(device.pointer_counter, 0);
}

TEST_F(LireTest, a_number_that_no_file_knows_is_refused_like_a_deleted_one) {
    // Record 3 removed by purge: not in "chi.dat", not listed as free.
    write_data(sample_records({1, 2, 4}));
    start();
    // Lies below the highest number, 4, so it can be reached by browsing although no record
    // carries it.
    state.current_number = 3;
    show_handler(state);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(device.tones, refusal_tones(1));
    EXPECT_EQ(text_at(24, 61, 20), padded("l'utilisateur", 20));
    EXPECT_FALSE(state.record_open_flag);
    // The refusal comes before any hand-over is written.
    EXPECT_FALSE(folder.contains(data_file::hand_over));
}

TEST_F(LireTest, enter_without_records_gives_the_tone_only) {
    write_data({});
    start();
    press_enter();
    EXPECT_FALSE(poll());
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(device.tones, refusal_tones(1));
    // The panel shows the same first row as at start-up without records, not the text for a
    // deleted one.
    EXPECT_EQ(text_at(20, 61, 20), padded("    aucun", 20));
    EXPECT_FALSE(state.record_open_flag);
}

}  // namespace
}  // namespace numerix
