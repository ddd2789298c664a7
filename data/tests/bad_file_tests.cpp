// A data set whose files are missing or damaged: each operation names the file, says what is
// wrong, and leaves every file as it was.

#include <gtest/gtest.h>

#include <functional>

#include "data/data_set.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;

FileError error_of(Status status) {
    return status ? FileError{} : status.error();
}

template <typename T>
FileError error_of(Result<T> result) {
    return result ? FileError{} : result.error();
}

TEST(BadFiles, every_operation_reports_the_fault_and_changes_nothing) {
    using Operation = std::function<FileError(DataSet&)>;
    const Operation save = [](DataSet& data) { return error_of(data.save_new(numbered(0))); };
    const Operation remove = [](DataSet& data) { return error_of(data.remove(2)); };
    const Operation renumber = [](DataSet& data) { return error_of(data.renumber()); };
    const Operation highest = [](DataSet& data) { return error_of(data.highest_number()); };
    const Operation is_free = [](DataSet& data) { return error_of(data.is_free(2)); };
    const Operation hand_over = [](DataSet& data) { return error_of(data.read_hand_over()); };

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
        {"save, chi.dat ends inside a record", "chi.dat", fixture::records_file({}) + cut_record,
         save, "chi.dat: cannot read: the file ends inside a record"},
        {"save, a fraction in chi.dat", "chi.dat", fixture::records_file({}) + " 1.5 \r\n", save,
         "chi.dat: cannot read: \"1.5\" on line 17 is not a whole number"},
        {"remove, no chi.dat", "chi.dat", std::nullopt, remove,
         "chi.dat: cannot open: No such file or directory"},
        {"remove, chi.dat without a record", "chi.dat", "", remove,
         "chi.dat: cannot read: the file holds no record"},
        {"remove, chi.dat ends inside a record", "chi.dat", fixture::records_file({}) + cut_record,
         remove, "chi.dat: cannot read: the file ends inside a record"},
        {"renumber, text in chi.dat", "chi.dat", fixture::records_file({}) + "abc\r\n", renumber,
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
        folder.write("chi.dat",
                     fixture::records_file({{numbered(1), Layout::b}, {numbered(2), Layout::b}}));
        folder.write("fisup.dat", "1000\r\n");
        folder.write("ch.dat", "");
        if (c.contents) {
            folder.write(c.file, *c.contents);
        } else {
            std::filesystem::remove(folder / c.file);
        }
        auto before = fixture::snapshot(folder);
        DataSet data(folder.path());
        EXPECT_EQ(c.operation(data).describe(), c.message);
        EXPECT_EQ(fixture::snapshot(folder), before);
    }
}

}  // namespace
}  // namespace numerix
