// Programs run side by side: the folder lock keeps every save.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "data/data_set.h"
#include "data/lock.h"
#include "data_fixture.h"

namespace numerix {
namespace {

using fixture::numbered;

TEST(FolderLock, saves_from_processes_side_by_side_all_get_distinct_numbers) {
    testing::TempFolder folder;
    DataSet data(folder.path());
    ASSERT_TRUE(data.initialise());
    // Two freed numbers, so some saves go through the "fisup.dat" rewrite and some scan.
    ASSERT_TRUE(data.save_new(numbered(0)));
    ASSERT_TRUE(data.save_new(numbered(0)));
    ASSERT_TRUE(data.remove(1));
    ASSERT_TRUE(data.remove(2));

    constexpr int processes = 4;
    constexpr int saves_each = 15;
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i) {
        pid_t child = fork();
        if (child == 0) {
            DataSet own(folder.path());
            for (int save = 0; save < saves_each; ++save) {
                Result<std::optional<int>> saved = own.save_new(numbered(0));
                if (!saved || !*saved) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    Result<std::vector<Record>> records = data.records();
    ASSERT_TRUE(records) << records.error().describe();
    std::vector<int> numbers = fixture::numbers_of(*records);
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> expected(processes * saves_each + 1);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(folder.read("fisup.dat"), "1000\r\n");
}

TEST(FolderLock, a_change_waits_while_another_holds_the_folder) {
    testing::TempFolder folder;
    DataSet data(folder.path());
    ASSERT_TRUE(data.initialise());
    std::string before = folder.read("chi.dat");
    // flock belongs to an open descriptor, so a second one in this process waits as another
    // program would.
    bool saved = false;
    std::thread other;
    {
        Result<FolderLock> held = FolderLock::take(folder.path(), FolderLock::Mode::exclusive);
        ASSERT_TRUE(held);
        other = std::thread([&] { saved = DataSet(folder.path()).save_new(numbered(0)).ok(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(folder.read("chi.dat"), before);
    }
    other.join();
    EXPECT_TRUE(saved);
    EXPECT_NE(folder.read("chi.dat"), before);
    EXPECT_EQ(folder.file_names(), (std::vector<std::string>{"chi.dat", "fisup.dat", "oldch.dat",
                                                             "ouv.dat", "sol.dat", "sol2.dat"}));
}

}  // namespace
}  // namespace numerix
