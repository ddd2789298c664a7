// "donne.dat", the deal screen's choices: its text, its reader's refusals, and a change that a
// kill leaves old or new.

#include <gtest/gtest.h>

#include "data/deal_settings.h"
#include "data_fixture.h"

namespace numerix {
namespace {

// Each case is checked in both directions. No fixed count of large values is written as 5, one
// past the real counts 0 to 4, so nullopt with 60 seconds and the flag set gives "5,60,1".
TEST(DealSettings, settings_are_written_as_one_line_and_read_back) {
    const struct {
        DealSettings settings;
        const char* text;
    } cases[] = {
        {{2, 45, false}, "2,45,0\r\n"},
        {{0, 30, true}, "0,30,1\r\n"},
        {{4, 90, false}, "4,90,0\r\n"},
        {{std::nullopt, 60, true}, "5,60,1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(deal_settings_text(c.settings), c.text);
        // The name given to the reader is the one that its error messages begin with.
        NumberReader reader{"donne.dat", c.text};
        Result<DealSettings> read = deal_settings_of(reader);
        ASSERT_TRUE(read) << read.error().describe();
        EXPECT_EQ(*read, c.settings);
    }
}

// A value outside its range is refused, not brought back into it. 5 is still accepted as the first
// number, so 6 is the nearest refusal above and -1 the nearest below; 44 lies just beside the
// allowed 45.
TEST(DealSettings, a_damaged_file_is_refused_in_one_line_naming_what_is_wrong) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"6,45,0\r\n",
         "donne.dat: cannot read: the number of large values (0 to 5) is 6 on line 1"},
        {"-1,45,0\r\n",
         "donne.dat: cannot read: the number of large values (0 to 5) is -1 on line 1"},
        {"2,44,0\r\n",
         "donne.dat: cannot read: the seconds of a round (30, 45, 60 or 90) is 44 on line 1"},
        {"2,45,2\r\n", "donne.dat: cannot read: the solvable flag (0 or 1) is 2 on line 1"},
        {"2,45\r\n", nullptr},
        {"", nullptr},
        {"deux,45,0\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NumberReader reader{"donne.dat", c.text};
        Result<DealSettings> read = deal_settings_of(reader);
        ASSERT_FALSE(read);
        // For text that is cut short, empty or not a number, only the refusal is checked and the
        // wording is left open.
        if (c.error != nullptr) {
            EXPECT_EQ(read.error().describe(), c.error);
        }
    }
}

// What donne tells its session: read back as written, and nothing from any other text, as when
// donne was left without a deal.
TEST(DealSettings, a_deal_told_to_the_session_reads_back_and_nothing_else_does) {
    const Dealt dealt{{7, ChosenPuzzle{{25, 100, 9, 4, 1, 8}, {7, 8, 4}}}, 90};
    EXPECT_EQ(dealt_text(dealt), "7:25,100,9,4,1,8:784\n90\n");
    EXPECT_EQ(dealt_from_text(dealt_text(dealt)), dealt);
    Dealt daily = dealt;
    // The date is optional and adds a third line; without it the text ends after the seconds.
    daily.daily = std::chrono::year{2026} / 12 / 25;
    EXPECT_EQ(dealt_text(daily), "7:25,100,9,4,1,8:784\n90\n2026-12-25\n");
    EXPECT_EQ(dealt_from_text(dealt_text(daily)), daily);
    // The form is strict: both the two-line and the three-line text must end in a newline, with
    // nothing after it. A third line has to be a date that exists, so "45" and 30 February are
    // both refused.
    for (const char* text :
         {"", "7:25,100,9,4,1,8:784\n", "7:25,100,9,4,1,8:784\n90", "7\n90\n",
          "7:25,100,9,4,1,8:784\n90\n45\n", "7:25,100,9,4,1,8:784\nx\n",
          "7:25,100,9,4,1,8:784\n90\n2026-02-30\n", "7:25,100,9,4,1,8:784\n90\n2026-12-25",
          "7:25,100,9,4,1,8:784\n90\n2026-12-25\n\n"}) {
        EXPECT_FALSE(dealt_from_text(text)) << text;
    }
}

// A missing file is a good Result with an empty optional, so callers can tell "nothing chosen yet"
// from a file that cannot be read.
TEST(DealSettings, a_folder_without_the_file_has_none_and_a_write_is_read_back) {
    testing::TempFolder folder;
    const DataSet data{folder.path()};
    Result<std::optional<DealSettings>> none = read_deal_settings(data);
    ASSERT_TRUE(none) << none.error().describe();
    EXPECT_FALSE(*none);
    ASSERT_TRUE(write_deal_settings(data, {3, 60, true}));
    EXPECT_EQ(folder.read("donne.dat"), "3,60,1\r\n");
    Result<std::optional<DealSettings>> read = read_deal_settings(data);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ(**read, (DealSettings{3, 60, true}));
}

TEST(DealSettings, a_kill_at_any_step_of_a_change_leaves_the_old_choices_or_the_new) {
    const auto change = [](DataSet& data) {
        return write_deal_settings(data, {std::nullopt, 90, true}).ok();
    };
    int kills = 0;
    // The loop has no upper bound. Each turn kills the change one file step later, in a fresh
    // folder, until `step` is past the last one; the change then finishes unkilled, the new text
    // is checked and the loop ends.
    for (int step = 1;; ++step) {
        testing::TempFolder folder;
        folder.write("donne.dat", "2,45,0\r\n");
        if (!fixture::killed_at_step(folder, step, change)) {
            EXPECT_EQ(folder.read("donne.dat"), "5,90,1\r\n");
            break;
        }
        ++kills;
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const std::string now = folder.read("donne.dat");
        EXPECT_TRUE(now == "2,45,0\r\n" || now == "5,90,1\r\n") << now;
        // What the kill left does not stand in the way of the next change.
        DataSet data{folder.path()};
        // This runs in the parent process, where the killing hook was never set, so it goes
        // through to the end. It also has to clear or reuse a "donne.dat.new" that the kill left.
        EXPECT_TRUE(change(data));
        EXPECT_FALSE(folder.contains("donne.dat.new"));
    }
    // Guards the loop itself: if the file layer never called the hook, the first turn would finish
    // unkilled and the test would pass without having tried a single kill.
    EXPECT_GE(kills, 2);
}

}  // namespace
}  // namespace numerix
