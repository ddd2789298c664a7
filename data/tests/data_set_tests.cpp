/*
 * Checks a DataSet by the bytes it leaves in a temporary folder as well as by the values it
 * returns. A test lays out "chi.dat" and "fisup.dat" itself or through initialise, makes its calls
 * and compares whole files, so a changed layout, padding or line ending fails like a wrong number.
 * The list in "fisup.dat" ties the calls together: remove appends to it, save_new takes from it
 * and renumber resets it. The last two tests cover the small files that hold one handed-over
 * Record and the open Record's pair of numbers.
 */
#include "data/data_set.h"

#include <gtest/gtest.h>

#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;

class DataSetTest : public ::testing::Test {
  protected:
    // A data set with the placeholder and Records carrying `numbers`, in layout B as entry
    // appends them, and "fisup.dat" holding `free_numbers` exactly.
    void make(const std::vector<int>& numbers, const std::string& free_numbers = "1000\r\n") {
        // The placeholder is not in this list: records_text puts it first by itself, which is why
        // record_numbers() gives a 0 ahead of `numbers`.
        std::vector<testing::FiledRecord> records;
        for (int number : numbers) {
            records.push_back({numbered(number), Layout::b});
        }
        folder.write("chi.dat", testing::records_text(records));
        folder.write("fisup.dat", free_numbers);
    }

    std::vector<int> record_numbers() {
        // A failed read is reported without ending the test. The empty list returned then fails
        // the caller's comparison too, since the lists expected here begin with the placeholder's
        // 0.
        Result<std::vector<Record>> records = data.records();
        EXPECT_TRUE(records) << records.error().describe();
        return records ? fixture::numbers_of(*records) : std::vector<int>{};
    }

    // Must stay declared before `data`, whose initialiser takes this folder's path; members are
    // built in the order of their declaration.
    testing::TempFolder folder;
    DataSet data{folder.path()};
};

// The Record goes in with number 0 and comes out as 1: save_new sets the number itself. The list's
// 1000 is not given out, though it is the only number there.
TEST_F(DataSetTest, first_save_after_initialise_gets_number_one) {
    ASSERT_TRUE(data.initialise());
    std::string fresh = folder.read("chi.dat");
    Result<std::optional<int>> saved = data.save_new(numbered(0, {4, 5, 6}));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, 1);
    // The earlier bytes stay; the Record follows in layout B under its new number.
    EXPECT_EQ(folder.read("chi.dat"), fresh + record_text(numbered(1, {4, 5, 6}), Layout::b));
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n");
}

// The list holds 7 once and 3 twice, so 3 is taken and both its lines go, padded or not. The
// rewritten list loses its padding: " 7 " becomes "7". The Record goes to the end of the file, not
// into the gap between 2 and 4.
TEST_F(DataSetTest, reused_number_is_the_smallest_freed_one_with_every_copy_removed) {
    make({1, 2, 4, 5, 6, 8}, "1000\r\n 7 \r\n 3 \r\n3\r\n");
    std::string before = folder.read("chi.dat");
    Result<std::optional<int>> saved = data.save_new(numbered(0));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, 3);
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n7\r\n");
    EXPECT_EQ(folder.read("chi.dat"), before + record_text(numbered(3), Layout::b));
    EXPECT_EQ(record_numbers(), (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 3}));
    EXPECT_FALSE(folder.contains("fisup2.dat"));
}

// The highest number counts, not the last one in the file: 9 stands before 4, and 10 is given. The
// gaps at 3 and 5 to 8 stay unused because the list does not name them.
TEST_F(DataSetTest, without_a_freed_number_the_next_after_the_highest_is_taken) {
    make({1, 2, 9, 4});
    Result<std::optional<int>> saved = data.save_new(numbered(0));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, 10);
    EXPECT_EQ(record_numbers(), (std::vector<int>{0, 1, 2, 9, 4, 10}));
}

// With Records 1 to 3, a list of 2 and 5 gives 5, and 2 stays listed. A list of 2 and 3 offers
// nothing usable, so 4 follows the highest; the list then keeps its padding, as it was not
// rewritten.
TEST_F(DataSetTest, a_listed_number_that_a_record_still_carries_is_never_given_out) {
    struct Case {
        const char* free_numbers;
        int number;
        const char* free_numbers_after;
    };
    const Case cases[] = {
        {"1000\r\n 2 \r\n 5 \r\n", 5, "1000\r\n2\r\n"},
        {"1000\r\n 2 \r\n 3 \r\n", 4, "1000\r\n 2 \r\n 3 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free_numbers);
        make({1, 2, 3}, c.free_numbers);
        Result<std::optional<int>> saved = data.save_new(numbered(0));
        ASSERT_TRUE(saved) << saved.error().describe();
        EXPECT_EQ(*saved, c.number);
        EXPECT_EQ(folder.read("fisup.dat"), c.free_numbers_after);
        EXPECT_EQ(record_numbers(), (std::vector<int>{0, 1, 2, 3, c.number}));
    }
}

// The number after 999 would be 1000, which is not given out. The call itself succeeds and holds
// an empty optional, so a caller has to check both the Result and the number in it.
TEST_F(DataSetTest, no_number_left_changes_no_file) {
    make({5, 999});
    auto before = fixture::snapshot(folder);
    Result<std::optional<int>> saved = data.save_new(numbered(0));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, std::nullopt);
    EXPECT_EQ(fixture::snapshot(folder), before);
}

TEST_F(DataSetTest, a_save_cut_short_by_a_full_disk_leaves_the_records_whole_and_the_number_free) {
    make({1, 2, 4, 5}, "1000\r\n3\r\n");
    const std::string records_before = folder.read("chi.dat");
    // The limit lasts only as long as this lambda, so the checks below run with the former limit
    // back. It applies to each file by itself: "chi.dat" can grow by 40 bytes, while the short
    // "fisup.dat" can still be rewritten.
    const auto save_on_a_full_disk = [&] {
        const fixture::FullDisk full{records_before.size() + 40};  // room for part of a Record only
        return data.save_new(numbered(0, {4, 5, 6}));
    };
    Result<std::optional<int>> saved = save_on_a_full_disk();
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().describe().find("chi.dat"), std::string::npos);
    EXPECT_EQ(folder.read("chi.dat"), records_before) << "no half Record is left at the end";
    EXPECT_EQ(record_numbers(), (std::vector<int>{0, 1, 2, 4, 5}));
    Result<bool> free = data.is_free(3);
    ASSERT_TRUE(free.ok());
    EXPECT_TRUE(*free) << "the number the save took is free again";
}

// Both Records numbered 3 go, the one at the end included. Those kept are written again in layout
// A, though make() wrote them in layout B, and the number is added to the list once.
TEST_F(DataSetTest, remove_drops_every_record_of_the_number_and_lists_it_padded) {
    make({1, 2, 3, 4, 5, 3}, "1000\r\n");
    ASSERT_TRUE(data.remove(3));
    std::string expected = record_text(Record{}, Layout::a);
    for (int number : {1, 2, 4, 5}) {
        expected += record_text(numbered(number), Layout::a);
    }
    EXPECT_EQ(folder.read("chi.dat"), expected);
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n 3 \r\n");
    // The exact list of names also shows that no temporary file stays behind.
    EXPECT_EQ(folder.file_names(), (std::vector<std::string>{"chi.dat", "fisup.dat"}));
    Result<bool> free = data.is_free(3);
    ASSERT_TRUE(free);
    EXPECT_TRUE(*free);
}

// remove does not fail for a number that no Record carries: it still rewrites the Records in
// layout A and adds a second line for 3. Such doubles do no harm, because the next save that takes
// 3 drops them together.
TEST_F(DataSetTest, removing_a_number_already_gone_keeps_the_records_and_lists_it_again) {
    make({1, 2}, "1000\r\n 3 \r\n");
    ASSERT_TRUE(data.remove(3));
    EXPECT_EQ(folder.read("chi.dat"),
              testing::records_text({{numbered(1), Layout::a}, {numbered(2), Layout::a}}));
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n 3 \r\n 3 \r\n");
    // entry takes both copies away at once.
    Result<std::optional<int>> saved = data.save_new(numbered(0));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, 3);
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n");
}

// The new list holds the removed number alone, without the 1000 line that initialise writes.
TEST_F(DataSetTest, remove_creates_a_missing_free_number_list) {
    make({1, 2});
    std::filesystem::remove(folder / "fisup.dat");
    ASSERT_TRUE(data.remove(2));
    EXPECT_EQ(folder.read("fisup.dat"), " 2 \r\n");
}

// Numbers 1, 2, 5, 7 become 1, 2, 3, 4 in file order. The freed 3, 4 and 6 must leave the list,
// since 3 and 4 are carried again and 6 now lies past the highest.
TEST_F(DataSetTest, renumber_closes_gaps_in_file_order_and_resets_the_free_list) {
    make({1, 2, 5, 7}, "1000\r\n 3 \r\n 4 \r\n 6 \r\n");
    ASSERT_TRUE(data.renumber());
    EXPECT_EQ(folder.read("chi.dat"), testing::records_text({{numbered(1), Layout::a},
                                                             {numbered(2), Layout::a},
                                                             {numbered(3), Layout::a},
                                                             {numbered(4), Layout::a}}));
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n");
    EXPECT_EQ(folder.file_names(), (std::vector<std::string>{"chi.dat", "fisup.dat"}));
}

// Only the first digit decides: {0, 5, 5} is dropped, while {2, 0, 0} stays. The dropped Record
// uses up no number, so the old 4 and 6 become 1 and 2.
TEST_F(DataSetTest, renumber_drops_records_whose_first_digit_is_zero_after_the_first_kept) {
    // The placeholder's digit 1 is 0 too, and it is kept as the first Record.
    folder.write("chi.dat", testing::records_text({{numbered(4), Layout::b},
                                                   {numbered(9, {0, 5, 5}), Layout::b},
                                                   {numbered(6, {2, 0, 0}), Layout::a}}));
    folder.write("fisup.dat", "1000\r\n");
    ASSERT_TRUE(data.renumber());
    EXPECT_EQ(folder.read("chi.dat"), testing::records_text({{numbered(1), Layout::a},
                                                             {numbered(2, {2, 0, 0}), Layout::a}}));
}

// An unknown number is no error: the Result is good and the optional in it is empty. Of the two
// Records numbered 4, the one nearer the start of the file wins.
TEST_F(DataSetTest, find_gives_the_first_record_of_a_number_and_nothing_for_an_unknown_one) {
    Record first = numbered(4, {7, 7, 7});
    folder.write("chi.dat", testing::records_text({{numbered(2), Layout::a},
                                                   {first, Layout::b},
                                                   {numbered(4, {8, 8, 8}), Layout::a}}));
    folder.write("fisup.dat", "1000\r\n 3 \r\n");
    Result<std::optional<Record>> found = data.find(4);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, first);
    Result<std::optional<Record>> unknown = data.find(5);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(*unknown, std::nullopt);

    Result<bool> three = data.is_free(3);
    Result<bool> two = data.is_free(2);
    ASSERT_TRUE(three && two);
    EXPECT_TRUE(*three);
    EXPECT_FALSE(*two);
    Result<int> highest = data.highest_number();
    ASSERT_TRUE(highest);
    EXPECT_EQ(*highest, 4);
}

TEST_F(DataSetTest, saves_deletes_and_renumbering_keep_numbers_unique_and_files_in_their_forms) {
    ASSERT_TRUE(data.initialise());
    // A save that fails or finds no number gives -1, which matches no number expected below.
    auto save = [&] {
        Result<std::optional<int>> saved = data.save_new(numbered(0));
        EXPECT_TRUE(saved && *saved);
        return saved && *saved ? **saved : -1;
    };
    for (int expected = 1; expected <= 5; ++expected) {
        EXPECT_EQ(save(), expected);
    }
    // 5 is removed before 3, so the list holds them in that order; the next save still takes 3, as
    // the smallest.
    ASSERT_TRUE(data.remove(5));
    ASSERT_TRUE(data.remove(3));
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n 5 \r\n 3 \r\n");
    EXPECT_EQ(save(), 3);
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n5\r\n");
    EXPECT_EQ(save(), 5);
    EXPECT_EQ(save(), 6);
    EXPECT_EQ(record_numbers(), (std::vector<int>{0, 1, 2, 4, 3, 5, 6}));
    ASSERT_TRUE(data.remove(2));
    ASSERT_TRUE(data.renumber());
    EXPECT_EQ(record_numbers(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The number is 6 and not the removed 2, because renumber closed the gap and cleared the list,
    // leaving 5 as the highest.
    EXPECT_EQ(save(), 6);
    EXPECT_EQ(folder.file_names(), (std::vector<std::string>{"chi.dat", "fisup.dat", "oldch.dat",
                                                             "ouv.dat", "sol.dat", "sol2.dat"}));
}

// Eleven lines of values, three table rows and one closing line make the fifteen. The negative and
// the three-digit entry show that nothing is padded.
TEST_F(DataSetTest, hand_over_is_fifteen_compact_lines_and_reads_back) {
    HandOver hand_over;
    hand_over.record = numbered(12, {3, 5, 7});
    hand_over.record.table[2] = {1, -2, 3, 4, 500};
    hand_over.mode = HandOverMode::first_showing;
    ASSERT_TRUE(data.write_hand_over(hand_over));
    EXPECT_EQ(folder.read("ch.dat"),
              "1\r\n2\r\n3\r\n25\r\n50\r\n100\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
              "0,0,0,0,0\r\n0,0,0,0,0\r\n1,-2,3,4,500\r\n3,5,7,1,11\r\n");
    Result<HandOver> back = data.read_hand_over();
    ASSERT_TRUE(back);
    hand_over.record.number = 0;  // not handed over
    EXPECT_EQ(back->record, hand_over.record);
    EXPECT_EQ(back->mode, HandOverMode::first_showing);
}

TEST_F(DataSetTest, open_record_is_one_compact_line_and_reads_back) {
    ASSERT_TRUE(data.write_open_record({1, 7}));
    EXPECT_EQ(folder.read("ouv.dat"), "1,7\r\n");
    Result<OpenRecord> open = data.read_open_record();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->flag, 1);
    EXPECT_EQ(open->number, 7);
}

}  // namespace
}  // namespace numerix
