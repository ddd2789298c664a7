/*
 * Clicks the renumber button and checks both data files and the restarted browser. Renumbering
 * ends the polling loop with a restart result, and the screen and state are renewed only when the
 * caller then runs browser_restart(), as the first test does.
 */
#include "lire_fixture.h"

namespace numerix {
namespace {

// Works on its own copy and changes nothing but the numbers. The list must be at least as long as
// the records, because the iterator is not checked against its end.
std::vector<Record> numbered(std::vector<Record> records, std::initializer_list<int> numbers) {
    auto number = numbers.begin();
    for (Record& record : records) {
        record.number = *number++;
    }
    return records;
}

TEST_F(LireTest, renumbering_closes_the_gaps_and_restarts_the_browser) {
    write_data(sample_records({1, 2, 5, 7}), {3, 4, 6});
    start();
    state.current_number = 2;
    // Opens record 2 first, so that the restart has an open record and a remembered showing to
    // forget.
    show_handler(state);
    click(renumber_point);
    ASSERT_EQ(poll(), LoopEnd::restart);
    EXPECT_EQ(device.pointer_counter, -1);  // hidden until the restart shows it
    browser_restart(state);

    // Records 5 and 7 become 3 and 4 but keep their digits and values.
    EXPECT_EQ(folder.read(data_file::records),
              chi_text(numbered(sample_records({1, 2, 5, 7}), {1, 2, 3, 4})));
    EXPECT_EQ(folder.read(data_file::free_numbers), "1000\r\n");
    EXPECT_EQ(state.highest_number, 4);
    EXPECT_EQ(text_at(20, 61, 20), padded("       4", 20));
    EXPECT_EQ(text_at(22, 61, 20), padded("    fichiers", 20));
    EXPECT_EQ(text_at(24, 31, 15), "fichier n° 1   ");
    EXPECT_FALSE(state.record_open_flag);
    EXPECT_EQ(label_colours(device.page(), lire_screen::question_mark_frame, Colour::blue),
              std::set<int>{index_of(Colour::dark_grey)});
    EXPECT_EQ(device.pointer_counter, 0);

    // The next show of the number last shown is a first showing again.
    state.current_number = 2;
    show_handler(state);
    // The first run came from the showing before the renumbering. Had that been remembered, this
    // one would carry mode 2.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(last_line(runs[1].hand_over), "1,0,2,1,11");
}

TEST_F(LireTest, renumbering_drops_records_whose_first_digit_is_0) {
    std::vector<Record> records = sample_records({1, 2, 3});
    // Record 2 gets the leading 0 and is left out, so the old record 3 moves up to number 2.
    records[1].digits[0] = 0;
    write_data(records, {});
    start();
    click(renumber_point);
    ASSERT_EQ(poll(), LoopEnd::restart);
    EXPECT_EQ(folder.read(data_file::records),
              chi_text(numbered({records[0], records[2]}, {1, 2})));
    EXPECT_EQ(folder.read(data_file::free_numbers), "1000\r\n");
}

}  // namespace
}  // namespace numerix
