// A process killed at any step of an operation leaves each file of the data set either as it
// was or as the finished operation leaves it, never cut or missing.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "data/data_set.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;

constexpr int killed_status = 99;
int steps_before_kill = 0;

void kill_at_counted_step() {
    if (--steps_before_kill == 0) {
        _exit(killed_status);
    }
}

// Runs `operation` in a child process that dies at its `step`th file step; true when it died.
bool killed_at_step(const testing::TempFolder& folder, int step,
                    const std::function<bool(DataSet&)>& operation) {
    pid_t child = fork();
    if (child == 0) {
        steps_before_kill = step;
        set_file_step_hook(kill_at_counted_step);
        DataSet data(folder.path());
        _exit(operation(data) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the operation failed without being killed";
    return WEXITSTATUS(status) == killed_status;
}

TEST(CrashSafety, a_kill_at_any_step_leaves_each_file_old_or_new_and_whole) {
    // Enough Records that a rewrite writes "chi2.dat" in several blocks.
    std::vector<std::pair<Record, Layout>> records;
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
            folder.write("chi.dat", fixture::records_file(records));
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

}  // namespace
}  // namespace numerix
