// "scores.dat": the line each round played to its end appends, its bytes, and what a crash or
// initdata leaves of the file.

#include "data/scores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::killed_at_step;

constexpr ScoreLine first_round{4, 357, 357, 10, 3, 12};
constexpr ScoreLine second_round{7, 912, 905, 5, 5, 45};

TEST(Scores, each_round_appends_one_compact_line_and_reads_back_in_order) {
    testing::TempFolder folder;
    const DataSet data{folder.path()};
    Result<std::vector<ScoreLine>> none = read_scores(data);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "no file yet holds no line";

    ASSERT_TRUE(append_score(data, first_round));
    EXPECT_EQ(folder.read(data_file::scores), "4,357,357,10,3,12\r\n");
    ASSERT_TRUE(append_score(data, second_round));
    EXPECT_EQ(folder.read(data_file::scores), "4,357,357,10,3,12\r\n7,912,905,5,5,45\r\n");

    Result<std::vector<ScoreLine>> lines = read_scores(data);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<ScoreLine>{first_round, second_round}));
}

// What was in the file before the round, and what the round's line makes of it.
struct Before {
    const char* what;
    std::optional<std::string> bytes;  // nothing: no file yet
    std::string after;
};

const Before befores[] = {
    {"no file yet", std::nullopt, "7,912,905,5,5,45\r\n"},
    {"a whole line", "4,357,357,10,3,12\r\n", "4,357,357,10,3,12\r\n7,912,905,5,5,45\r\n"},
    // Cut short by hand or by another program: the line keeps its last number, and the new one
    // starts on a line of its own.
    {"a last line without its line end", "4,357,357,10,3,12",
     "4,357,357,10,3,12\r\n7,912,905,5,5,45\r\n"},
    {"a last line ending in CR alone", "4,357,357,10,3,12\r",
     "4,357,357,10,3,12\r\n7,912,905,5,5,45\r\n"},
};

void make(const testing::TempFolder& folder, const Before& before) {
    if (before.bytes) {
        folder.write(data_file::scores, *before.bytes);
    }
}

TEST(Scores, a_line_is_appended_on_a_line_of_its_own_and_the_earlier_lines_read_as_they_were) {
    for (const Before& before : befores) {
        SCOPED_TRACE(before.what);
        testing::TempFolder folder;
        make(folder, before);
        const DataSet data{folder.path()};
        ASSERT_TRUE(append_score(data, second_round));
        EXPECT_EQ(folder.read(data_file::scores), before.after);
        Result<std::vector<ScoreLine>> lines = read_scores(data);
        ASSERT_TRUE(lines) << lines.error().describe();
        EXPECT_EQ(lines->back(), second_round);
        if (before.bytes) {
            EXPECT_EQ(lines->front(), first_round);
        }
    }
}

TEST(Scores,
     a_kill_at_any_step_of_an_append_leaves_the_earlier_lines_and_the_new_one_whole_or_absent) {
    for (const Before& before : befores) {
        SCOPED_TRACE(before.what);
        const std::string bytes_before = before.bytes.value_or("");
        int kills = 0;
        for (int step = 1;; ++step) {
            testing::TempFolder folder;
            make(folder, before);
            const bool killed = killed_at_step(
                folder, step, [](DataSet& data) { return append_score(data, second_round).ok(); });
            const std::string now =
                folder.contains(data_file::scores) ? folder.read(data_file::scores) : "";
            if (!killed) {
                EXPECT_EQ(now, before.after);
                break;
            }
            ++kills;
            SCOPED_TRACE("killed at step " + std::to_string(step));
            EXPECT_TRUE(now == bytes_before || now == before.after) << now;
            Result<std::vector<ScoreLine>> lines = read_scores(DataSet{folder.path()});
            EXPECT_TRUE(lines) << lines.error().describe();
        }
        EXPECT_GE(kills, 2) << "killed before the write and before the flush";
    }
}

TEST(Scores, a_damaged_line_is_an_error_naming_the_file) {
    testing::TempFolder folder;
    folder.write(data_file::scores, "4,357,357,10,3,12\r\n7,912,905\r\n");
    Result<std::vector<ScoreLine>> lines = read_scores(DataSet{folder.path()});
    ASSERT_FALSE(lines);
    EXPECT_EQ(lines.error().file, data_file::scores);
}

TEST(Scores, a_fresh_data_set_leaves_the_scores_alone) {
    testing::TempFolder folder;
    folder.write(data_file::scores, "4,357,357,10,3,12\r\n");
    ASSERT_TRUE(DataSet{folder.path()}.initialise());
    EXPECT_EQ(folder.read(data_file::scores), "4,357,357,10,3,12\r\n");
}

}  // namespace
}  // namespace numerix
