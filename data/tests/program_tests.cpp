// initdata and purge as a person runs them: in the current folder, reports on standard error.

#include <gtest/gtest.h>

#include "data/data_set.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;
using fixture::run_program;

// A record of nothing but zeros: three on the first line, eleven on lines of their own, fifteen on
// three lines of five, and one last. It is compared byte for byte, so the spacing and the "\r\n"
// endings count.
const char* const placeholder_file =
    " 0             0             0 \r\n"
    " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
    " 0             0             0             0             0 \r\n"
    " 0             0             0             0             0 \r\n"
    " 0             0             0             0             0 \r\n"
    " 0 \r\n";

// The whole folder is compared, not just the six names, so a lock file or a ".new" temporary left
// behind would fail the test too.
TEST(Initdata, empty_folder_gets_exactly_the_six_files) {
    testing::TempFolder folder;
    fixture::ProgramRun run = run_program("initdata", folder);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::map<std::string, std::string> expected = {
        {"chi.dat", placeholder_file},
        {"fisup.dat", "1000\r\n"},
        {"ouv.dat", " 0             0 \r\n"},
        {"sol.dat", ""},
        {"sol2.dat", ""},
        {"oldch.dat", " 0  0  0  0  0  0  0  0  0  0  0  0 \r\n"},
    };
    EXPECT_EQ(fixture::snapshot(folder), expected);
}

TEST(Initdata, over_a_data_set_it_starts_afresh_and_leaves_the_hand_over_alone) {
    // "chi2.dat" is what a rewrite killed part way left: initdata, as every program that takes
    // the folder's lock, removes it.
    testing::TempFolder folder;
    // Both layouts and a freed number are present, so that the old data set has something in each
    // file for the fresh start to wipe out.
    folder.write("chi.dat",
                 testing::records_text({{numbered(1), Layout::b}, {numbered(2), Layout::a}}));
    folder.write("fisup.dat", "1000\r\n 3 \r\n");
    folder.write("ouv.dat", "1,2\r\n");
    folder.write("sol.dat", "something\r\n");
    folder.write("ch.dat", "handed over\r\n");
    folder.write("chi2.dat", "left over\r\n");
    ASSERT_EQ(run_program("initdata", folder).exit_status, 0);
    EXPECT_EQ(folder.read("chi.dat"), placeholder_file);
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n");
    EXPECT_EQ(folder.read("sol.dat"), "");
    EXPECT_EQ(folder.read("ch.dat"), "handed over\r\n");
    EXPECT_FALSE(folder.contains("chi2.dat"));
    // The old records 1 and 2 and the freed number 3 must all be forgotten: the first save then
    // gets 1, the number after the placeholder's 0.
    Result<std::optional<int>> saved = DataSet(folder.path()).save_new(numbered(0));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, 1);
}

TEST(Initdata, on_a_full_disk_it_changes_nothing) {
    testing::TempFolder folder;
    folder.write("chi.dat", testing::records_text({{numbered(1), Layout::b}}));
    folder.write("fisup.dat", "1000\r\n 3 \r\n");
    folder.write("ouv.dat", "1,1\r\n");
    const auto before = fixture::snapshot(folder);
    // The limit lasts as long as `full`, so it must be a named object that outlives the run, and
    // it is lifted on return. It holds for each file separately: the placeholder takes more than
    // 250 bytes, while the longest of the other files stays under 40.
    const auto run_on_a_full_disk = [&] {
        const fixture::FullDisk full{100};  // room for every file but the placeholder Record
        return run_program("initdata", folder);
    };
    fixture::ProgramRun run = run_on_a_full_disk();
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "initdata: chi.dat.new: cannot write: File too large\n");
    // "fisup.dat" and "ouv.dat" would have fitted, yet they are unchanged as well. So no file may
    // be replaced until all the new ones have been written.
    EXPECT_EQ(fixture::snapshot(folder), before);
}

TEST(Initdata, a_file_that_cannot_be_replaced_stops_it_before_chi_dat) {
    testing::TempFolder folder;
    // A folder under this name lets "ouv.dat.new" be written but makes the rename over it fail, so
    // the run stops in the middle of the replacing and not in the writing.
    std::filesystem::create_directory(folder / "ouv.dat");
    fixture::ProgramRun run = run_program("initdata", folder);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "initdata: ouv.dat: cannot replace it with ouv.dat.new: Is a directory\n");
    // "fisup.dat" went first; without "chi.dat" the folder is still no data set, and nothing
    // of the run is left beside it.
    EXPECT_EQ(folder.file_names(), (std::vector<std::string>{"fisup.dat", "ouv.dat"}));
}

// Each test fills the folder with `make`, runs purge, then compares the files left. GoogleTest
// builds a new object for every test, so the folder is new each time, but a test that loops has to
// call `make` again for itself.
class Purge : public ::testing::Test {
  protected:
    // Records 1 to 4 in both layouts, and "ouv.dat" naming `current` as lire writes it.
    void make(int current,
              const std::vector<testing::FiledRecord>& records = {{numbered(1), Layout::b},
                                                                  {numbered(2), Layout::a},
                                                                  {numbered(3), Layout::b},
                                                                  {numbered(4), Layout::b}}) {
        // The files are written directly, not through `DataSet`, so the test decides their layouts
        // and spacing. The uneven lines of "fisup.dat" would show if purge wrote that file again
        // in a form of its own.
        folder.write("chi.dat", testing::records_text(records));
        folder.write("fisup.dat", "1000\r\n 5 \r\n6\r\n");
        // The first number is the record-open flag, the second the record chosen: `make(3)` writes
        // "1,3".
        folder.write("ouv.dat", "1," + std::to_string(current) + "\r\n");
    }

    // Compares the whole text, so the order counts, and so does the layout: records that `make`
    // wrote in layout b must come out in layout a.
    void expect_records(const std::vector<int>& numbers) {
        std::vector<testing::FiledRecord> kept;
        for (int number : numbers) {
            kept.push_back({numbered(number), Layout::a});
        }
        EXPECT_EQ(folder.read("chi.dat"), testing::records_text(kept));
    }

    // A failed ASSERT here leaves only this method, and the calling test goes on with its own
    // checks.
    void run_purge() {
        fixture::ProgramRun run = run_program("purge", folder);
        ASSERT_EQ(run.exit_status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_FALSE(folder.contains("chi2.dat"));
        // The number of a dropped record is not added to the freed ones: the file stays as `make`
        // wrote it.
        EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n 5 \r\n6\r\n");
    }

    testing::TempFolder folder;
};

TEST_F(Purge, drops_the_record_of_the_current_number_and_the_choice_with_it) {
    make(3);
    run_purge();
    expect_records({1, 2, 4});
    EXPECT_EQ(folder.read("ouv.dat"), "0,0\r\n");
}

TEST_F(Purge, a_number_no_record_carries_keeps_the_records_in_layout_a) {
    // No record is dropped, but "chi.dat" is still rewritten, which is why records 1, 3 and 4
    // change from layout b to a. The choice stays "1,9", since it is cleared only along with a
    // record.
    make(9);
    run_purge();
    expect_records({1, 2, 3, 4});
    EXPECT_EQ(folder.read("ouv.dat"), "1,9\r\n");
}

TEST_F(Purge, a_number_carried_twice_drops_both) {
    // The two copies of record 2 stand on either side of record 1 and in different layouts, so
    // stopping at the first match would leave one behind.
    make(2, {{numbered(2), Layout::b}, {numbered(1), Layout::a}, {numbered(2), Layout::a}});
    run_purge();
    expect_records({1});
}

TEST_F(Purge, current_number_zero_keeps_the_placeholder_and_every_record) {
    // This writes "1,0". The flag is set, so purge does its rewrite instead of refusing, and none
    // of the records 1 to 4 carries the number 0.
    make(0);
    run_purge();
    expect_records({1, 2, 3, 4});
}

// A choice lire has not made, or one forgotten since with its Record ("0,0").
TEST_F(Purge, with_no_record_chosen_it_deletes_nothing_and_says_so) {
    // In "0,3" the number names a record that exists, so the flag alone must hold purge back.
    for (const char* open : {" 0             0 \r\n", "0,0\r\n", "0,3\r\n"}) {
        SCOPED_TRACE(open);
        make(3);
        folder.write("ouv.dat", open);
        const auto before = fixture::snapshot(folder);
        fixture::ProgramRun run = run_program("purge", folder);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.errors,
                  "purge: ouv.dat: no draw is chosen, so nothing is deleted: the record-open flag "
                  "is 0, not 1\n");
        EXPECT_EQ(fixture::snapshot(folder), before);
    }
}

TEST_F(Purge, a_stale_temporary_is_emptied_first) {
    make(3);
    // If purge added to the old temporary instead of emptying it, record 8 would turn up at the
    // head of "chi.dat".
    folder.write("chi2.dat", record_text(numbered(8), Layout::a));
    run_purge();
    expect_records({1, 2, 4});
}

TEST_F(Purge, a_bad_file_is_reported_and_changes_nothing) {
    struct Case {
        const char* what;
        const char* file;
        const char* contents;  // nullptr: the file is missing
        const char* report;
    };
    // The advice to run initdata follows only when a file is missing. A file that is there but
    // damaged gets just the one line.
    const Case cases[] = {
        {"no ouv.dat", "ouv.dat", nullptr,
         "purge: ouv.dat: cannot open: No such file or directory\n"
         "purge: to make a data set here, run initdata, or start the suite with numerix\n"},
        {"ouv.dat with one number", "ouv.dat", "1\r\n",
         "purge: ouv.dat: cannot read: the file ends inside a pair of numbers\n"},
        {"no chi.dat", "chi.dat", nullptr,
         "purge: chi.dat: cannot open: No such file or directory\n"
         "purge: to make a data set here, run initdata, or start the suite with numerix\n"},
        {"chi.dat without a record", "chi.dat", "\r\n",
         "purge: chi.dat: cannot read: the file holds no record\n"},
        {"chi.dat ending inside a record", "chi.dat", " 0 \r\n 0 \r\n",
         "purge: chi.dat: cannot read: the file ends inside a record\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes all three files again, because the case before removed or spoiled one of them in
        // the same folder.
        make(3);
        if (c.contents == nullptr) {
            std::filesystem::remove(folder / c.file);
        } else {
            folder.write(c.file, c.contents);
        }
        // Taken after the damage is done, so it is the damaged folder that must come through
        // unchanged.
        auto before = fixture::snapshot(folder);
        fixture::ProgramRun run = run_program("purge", folder);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.errors, c.report);
        EXPECT_EQ(fixture::snapshot(folder), before);
    }
}

}  // namespace
}  // namespace numerix
