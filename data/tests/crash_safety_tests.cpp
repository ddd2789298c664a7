// A process killed at any step of an operation leaves each file of the data set either as it
// was or as the finished operation leaves it, never cut or missing; the next program to take
// the folder's lock removes the temporaries it left.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "data/data_set.h"
#include "data/lock.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::killed_at_step;
using fixture::numbered;

TEST(CrashSafety, a_kill_at_any_step_leaves_each_file_old_or_new_and_whole) {
    // Enough Records that a rewrite writes "chi2.dat" in several blocks.
    std::vector<testing::FiledRecord> records;
    for (int number = 1; number <= 60; ++number) {
        records.push_back({numbered(number), number % 3 == 0 ? Layout::a : Layout::b});
    }
    struct Case {
        const char* what;
        const char* free_numbers;
        std::function<bool(DataSet&)> operation;
    };
    const Case cases[] = {
        {"purge", "1000\r\n", [](DataSet& data) { return data.purge_open_record().ok(); }},
        {"remove", "1000\r\n", [](DataSet& data) { return data.remove(30).ok(); }},
        {"save reusing a number", "1000\r\n 61 \r\n 70 \r\n",
         [](DataSet& data) { return data.save_new(numbered(0)).ok(); }},
        {"renumber", "1000\r\n 61 \r\n", [](DataSet& data) { return data.renumber().ok(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto make = [&](const testing::TempFolder& folder) {
            folder.write("chi.dat", testing::records_text(records));
            folder.write("fisup.dat", c.free_numbers);
            folder.write("ouv.dat", "1,30\r\n");
        };
        testing::TempFolder finished;
        make(finished);
        auto old_files = fixture::snapshot(finished);
        DataSet finished_data(finished.path());
        ASSERT_TRUE(c.operation(finished_data));
        auto new_files = fixture::snapshot(finished);

        int kills = 0;
        for (int step = 1;; ++step) {
            testing::TempFolder folder;
            make(folder);
            if (!killed_at_step(folder, step, c.operation)) {
                EXPECT_EQ(fixture::snapshot(folder), new_files);
                break;
            }
            ++kills;
            for (const char* name : {"chi.dat", "fisup.dat"}) {
                SCOPED_TRACE("killed at step " + std::to_string(step) + ", " + name);
                std::string now = folder.read(name);
                EXPECT_TRUE(now == old_files[name] || now == new_files[name]);
            }
            // A temporary left behind does not stand in the way of the next operation.
            DataSet data(folder.path());
            EXPECT_TRUE(data.highest_number());
            EXPECT_TRUE(c.operation(data));
        }
        EXPECT_GE(kills, 4);
    }
}

// What a kill leaves is a data set every program can go on with: each file parses, no record
// number is carried twice, and none is both carried and listed as free. A folder that has no
// "chi.dat" yet is no data set at all, and the launcher makes one.
void expect_consistent(const testing::TempFolder& folder) {
    if (!folder.contains("chi.dat")) {
        return;
    }
    DataSet data(folder.path());
    Result<std::vector<Record>> records = data.records();
    ASSERT_TRUE(records) << records.error().describe();
    std::set<int> carried;
    for (const Record& record : *records) {
        EXPECT_TRUE(carried.insert(record.number).second)
            << "record number " << record.number << " carried twice";
    }
    for (int number : carried) {
        Result<bool> listed = data.is_free(number);
        ASSERT_TRUE(listed) << listed.error().describe();
        EXPECT_FALSE(*listed) << "record number " << number << " is both carried and free";
    }
    Result<OpenRecord> open = data.read_open_record();
    EXPECT_TRUE(open) << open.error().describe();
    if (folder.contains("ch.dat")) {
        Result<HandOver> hand_over = data.read_hand_over();
        EXPECT_TRUE(hand_over) << hand_over.error().describe();
    }
}

// A file's bytes, or nullopt when it is missing.
std::optional<std::string> contents(const testing::TempFolder& folder, const std::string& name) {
    return folder.contains(name) ? std::optional<std::string>{folder.read(name)} : std::nullopt;
}

TEST(CrashSafety, a_kill_at_any_step_leaves_a_consistent_data_set) {
    // Records 1 to 40 but 10 and 20, whose numbers are listed as free: renumbering moves every
    // Record after them onto a listed number.
    std::vector<testing::FiledRecord> records;
    for (int number = 1; number <= 40; ++number) {
        if (number != 10 && number != 20) {
            records.push_back({numbered(number), Layout::b});
        }
    }
    const auto data_set = [&](const testing::TempFolder& folder) {
        folder.write("chi.dat", testing::records_text(records));
        folder.write("fisup.dat", "1000\r\n 10 \r\n 20 \r\n");
        folder.write("ouv.dat", "1,30\r\n");
        folder.write("ch.dat",
                     "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                     "0,0,0,0,0\r\n0,0,0,0,0\r\n0,0,0,0,0\r\n1,2,3,1,11\r\n");
        folder.write("sol.dat", "25,x,4,100\r\n");
        folder.write("sol2.dat", "1\r\n");
    };
    const auto empty_folder = [](const testing::TempFolder&) {};
    struct Case {
        const char* what;
        std::function<void(const testing::TempFolder&)> make;
        std::function<bool(DataSet&)> operation;
    };
    const Case cases[] = {
        {"renumbering", data_set, [](DataSet& data) { return data.renumber().ok(); }},
        {"a save reusing a number", data_set,
         [](DataSet& data) { return data.save_new(numbered(0)).ok(); }},
        {"a save after the highest",
         [&](const testing::TempFolder& folder) {
             data_set(folder);
             folder.write("fisup.dat", "1000\r\n");
         },
         [](DataSet& data) { return data.save_new(numbered(0)).ok(); }},
        {"a delete", data_set, [](DataSet& data) { return data.remove(30).ok(); }},
        {"initdata over a data set", data_set,
         [](DataSet& data) { return data.initialise().ok(); }},
        {"initdata in an empty folder", empty_folder,
         [](DataSet& data) { return data.initialise().ok(); }},
        {"Jouer", data_set,
         [](DataSet& data) {
             return data.write_open_record({1, 7}).ok();
         }},
        {"a show", data_set,
         [](DataSet& data) {
             return data.write_hand_over({numbered(7), HandOverMode::shown_again}).ok();
         }},
        {"a solution", data_set,
         [](DataSet& data) { return data.write_solutions("1,+,2,3\r\n", "4\r\n").ok(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder finished;
        c.make(finished);
        const auto old_files = fixture::snapshot(finished);
        DataSet finished_data(finished.path());
        ASSERT_TRUE(c.operation(finished_data));
        const auto new_files = fixture::snapshot(finished);
        std::set<std::string> names;
        for (const auto* files : {&old_files, &new_files}) {
            for (const auto& [name, bytes] : *files) {
                names.insert(name);
            }
        }

        int kills = 0;
        for (int step = 1;; ++step) {
            testing::TempFolder folder;
            c.make(folder);
            if (!killed_at_step(folder, step, c.operation)) {
                break;
            }
            ++kills;
            SCOPED_TRACE("killed at step " + std::to_string(step));
            for (const std::string& name : names) {
                SCOPED_TRACE(name);
                const auto old_bytes = old_files.find(name);
                const auto new_bytes = new_files.find(name);
                const std::optional<std::string> now = contents(folder, name);
                EXPECT_TRUE((old_bytes != old_files.end() ? now == old_bytes->second : !now) ||
                            (new_bytes != new_files.end() ? now == new_bytes->second : !now));
            }
            expect_consistent(folder);
            // The next program that takes the lock removes whatever else the kill left.
            ASSERT_TRUE(FolderLock::take(folder.path(), FolderLock::Mode::reading));
            for (const std::string& name : folder.file_names()) {
                EXPECT_TRUE(names.contains(name)) << name << " is left behind";
            }
        }
        EXPECT_GT(kills, 0);
    }
}

}  // namespace
}  // namespace numerix
