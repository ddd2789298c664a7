// A data set whose files are missing or damaged: each operation names the file, says what is
// wrong, and leaves every file as it was.

#include <gtest/gtest.h>

#include <functional>

#include "data/data_set.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;

// A success becomes a default FileError, so an operation that wrongly succeeds shows as a mismatch
// with the expected message instead of a read of an error that is not there.
FileError error_of(const Status& status) {
    return status ? FileError{} : status.error();
}

// Drops the value a Result carries, so that operations returning different types all fit one
// std::function signature.
template <typename T>
FileError error_of(Result<T> result) {
    return result ? FileError{} : result.error();
}

// Each case starts from a good data set, replaces or removes one file, runs one operation and
// compares both the message and the files' bytes.
TEST(BadFiles, every_operation_reports_the_fault_and_changes_nothing) {
    using Operation = std::function<FileError(DataSet&)>;
    // Save depends on two files: the free numbers in "fisup.dat" and, when that lists none, the
    // highest number in "chi.dat". Its cases therefore damage either one.
    const Operation save = [](DataSet& data) { return error_of(data.save_new(numbered(0))); };
    const Operation remove = [](DataSet& data) { return error_of(data.remove(2)); };
    const Operation renumber = [](DataSet& data) { return error_of(data.renumber()); };
    const Operation highest = [](DataSet& data) { return error_of(data.highest_number()); };
    const Operation is_free = [](DataSet& data) { return error_of(data.is_free(2)); };
    const Operation hand_over = [](DataSet& data) { return error_of(data.read_hand_over()); };

    // A Record in layout B takes 28 lines, each with at least a digit and a line end, so 40
    // characters always stop short of its end.
    const std::string cut_record = record_text(numbered(1), Layout::b).substr(0, 40);
    struct Case {
        const char* what;
        const char* file;
        std::optional<std::string> contents;  // nullopt: the file is missing
        Operation operation;
        const char* message;
    };
    const Case cases[] = {
        {"save, no chi.dat to scan", "chi.dat", std::nullopt, save,
         "chi.dat: cannot open: No such file or directory"},
        {"save, no fisup.dat", "fisup.dat", std::nullopt, save,
         "fisup.dat: cannot open: No such file or directory"},
        {"save, empty fisup.dat", "fisup.dat", "", save,
         "fisup.dat: cannot read: the file holds no number"},
        {"save, text in fisup.dat", "fisup.dat", "1000\r\n 3x \r\n", save,
         "fisup.dat: cannot read: \"3x\" on line 2 is not a whole number"},
        {"save, chi.dat ends inside a record", "chi.dat", testing::records_text({}) + cut_record,
         save, "chi.dat: cannot read: the file ends inside a record"},
        {"save, a fraction in chi.dat", "chi.dat", testing::records_text({}) + " 1.5 \r\n", save,
         "chi.dat: cannot read: \"1.5\" on line 17 is not a whole number"},
        {"remove, no chi.dat", "chi.dat", std::nullopt, remove,
         "chi.dat: cannot open: No such file or directory"},
        {"remove, chi.dat without a record", "chi.dat", "", remove,
         "chi.dat: cannot read: the file holds no record"},
        {"remove, chi.dat ends inside a record", "chi.dat", testing::records_text({}) + cut_record,
         remove, "chi.dat: cannot read: the file ends inside a record"},
        {"renumber, text in chi.dat", "chi.dat", testing::records_text({}) + "abc\r\n", renumber,
         "chi.dat: cannot read: \"abc\" on line 17 is not a whole number"},
        {"counting, chi.dat without a record", "chi.dat", " \r\n", highest,
         "chi.dat: cannot read: the file holds no record"},
        {"free test, no fisup.dat", "fisup.dat", std::nullopt, is_free,
         "fisup.dat: cannot open: No such file or directory"},
        {"hand-over cut short", "ch.dat", "1\r\n2\r\n", hand_over,
         "ch.dat: cannot read: the file ends inside a hand-over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        // The good files go in first, so that the one the case then replaces or removes is the
        // fault the operation meets.
        folder.write("chi.dat",
                     testing::records_text({{numbered(1), Layout::b}, {numbered(2), Layout::b}}));
        folder.write("fisup.dat", "1000\r\n");
        folder.write("ch.dat", "");
        // An empty string still writes a file, of no bytes; only nullopt takes the file away. The
        // two give different messages: "holds no number" against "cannot open".
        if (c.contents) {
            folder.write(c.file, *c.contents);
        } else {
            std::filesystem::remove(folder / c.file);
        }
        // Taken after the damage and before the DataSet exists, so the damaged bytes themselves
        // are what has to survive.
        auto before = fixture::snapshot(folder);
        DataSet data(folder.path());
        EXPECT_EQ(c.operation(data).describe(), c.message);
        EXPECT_EQ(fixture::snapshot(folder), before);
    }
}

// A number out of its range, or a token no one should see raw, is a damaged file for every
// operation that reads that file: the same one line, and no file changes.
TEST(BadFiles, numbers_out_of_range_are_damage_that_every_reader_reports) {
    struct Reader {
        const char* name;
        std::function<FileError(DataSet&)> operation;
    };
    // remove(1) and find(1) ask for a Record that stands whole ahead of the bad one in the
    // with_second cases. They must report the damage all the same, and not stop at the Record they
    // want.
    const std::vector<Reader> record_readers = {
        {"save", [](DataSet& data) { return error_of(data.save_new(numbered(0))); }},
        {"remove", [](DataSet& data) { return error_of(data.remove(1)); }},
        {"renumber", [](DataSet& data) { return error_of(data.renumber()); }},
        {"counting", [](DataSet& data) { return error_of(data.highest_number()); }},
        {"records", [](DataSet& data) { return error_of(data.records()); }},
        {"find", [](DataSet& data) { return error_of(data.find(1)); }},
        {"purge", [](DataSet& data) { return error_of(data.purge_open_record()); }},
    };
    // Save is in both lists because it reads both files.
    const std::vector<Reader> free_number_readers = {
        {"save", [](DataSet& data) { return error_of(data.save_new(numbered(0))); }},
        {"free test", [](DataSet& data) { return error_of(data.is_free(1)); }},
    };
    // The placeholder, Record 1 in layout B (lines 17 to 44), then one Record in layout A whose
    // number stands on line 60.
    const auto with_second = [](int number) {
        return testing::records_text({{numbered(1), Layout::b}, {numbered(number), Layout::a}});
    };
    struct Case {
        const char* file;
        std::string contents;
        const char* message;
    };
    // The first Record may carry 0, as the placeholder does, hence "0 to 999" for it and "1 to
    // 999" for later ones. 2147483647 still fits an int and is out of range, while the run of
    // nines fits none: it is "too large", and quoted cut short. In "fisup.dat" entries after the
    // marker 1000 are checked too, and a missing marker belongs to no line. The escape character
    // must come out as the text \x1B, never raw.
    const Case cases[] = {
        {"chi.dat", with_second(1000),
         "chi.dat: cannot read: record number 1000 on line 60 is not 1 to 999"},
        {"chi.dat", with_second(1000000),
         "chi.dat: cannot read: record number 1000000 on line 60 is not 1 to 999"},
        {"chi.dat", with_second(2147483647),
         "chi.dat: cannot read: record number 2147483647 on line 60 is not 1 to 999"},
        {"chi.dat", with_second(-7),
         "chi.dat: cannot read: record number -7 on line 60 is not 1 to 999"},
        {"chi.dat", with_second(0),
         "chi.dat: cannot read: record number 0 on line 60 is not 1 to 999"},
        {"chi.dat", record_text(numbered(-1), Layout::a),
         "chi.dat: cannot read: record number -1 on line 16 is not 0 to 999"},
        {"chi.dat", testing::records_text({}) + std::string(100000, '9') + "\r\n",
         "chi.dat: cannot read: \"99999999999999999999...\" on line 17 is too large"},
        {"fisup.dat", "1000\r\n 0 \r\n",
         "fisup.dat: cannot read: free number 0 on line 2 is neither 1 to 999 nor the end marker "
         "1000"},
        {"fisup.dat", "1000\r\n 3 \r\n-7\r\n",
         "fisup.dat: cannot read: free number -7 on line 3 is neither 1 to 999 nor the end marker "
         "1000"},
        {"fisup.dat", "1001\r\n",
         "fisup.dat: cannot read: free number 1001 on line 1 is neither 1 to 999 nor the end "
         "marker 1000"},
        {"fisup.dat", " 3 \r\n 4 \r\n", "fisup.dat: cannot read: the end marker 1000 is missing"},
        {"fisup.dat", "1000\r\n\x1b[2J\r\n",
         "fisup.dat: cannot read: \"\\x1B[2J\" on line 2 is not a whole number"},
    };
    for (const Case& c : cases) {
        // Compared through string_view because == on two const char* would compare addresses.
        const bool records = std::string_view(c.file) == "chi.dat";
        // Every reader of the damaged file runs against the same expected message, each in a new
        // folder, so none sees what an earlier one did.
        for (const Reader& reader : records ? record_readers : free_number_readers) {
            SCOPED_TRACE(std::string(reader.name) + " over " + c.message);
            testing::TempFolder folder;
            folder.write("chi.dat", testing::records_text({{numbered(1), Layout::b}}));
            // With 2 listed as free, save has a number to reuse and no need of the highest one,
            // yet it must still report damage in "chi.dat".
            folder.write("fisup.dat", "1000\r\n 2 \r\n");
            // The flag 1 makes purge go on to "chi.dat". With a flag of 0 it would succeed with a
            // reason for purging nothing, and the damage would go unreported.
            folder.write("ouv.dat", "1,1\r\n");
            // Overwrites one of the good files above, so this write has to come after them.
            folder.write(c.file, c.contents);
            auto before = fixture::snapshot(folder);
            DataSet data(folder.path());
            EXPECT_EQ(reader.operation(data).describe(), c.message);
            EXPECT_EQ(fixture::snapshot(folder), before);
        }
    }
}

}  // namespace
}  // namespace numerix
