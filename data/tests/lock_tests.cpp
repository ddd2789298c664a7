// Programs run side by side: the folder lock keeps every save, gives up on a holder that never
// lets go, and is out of reach of other users.

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>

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

// A process that runs `body` and then holds on until the test lets it go; its report comes back
// through a pipe. It ends with _exit, as a killed program would: whatever it holds is let go by
// the system and nothing is tidied.
class Helper {
  public:
    explicit Helper(const std::function<std::string()>& body) {
        int report[2];
        int release[2];
        if (pipe(report) != 0 || pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            close(release[1]);
            const std::string text = body() + '\n';
            if (write(report[1], text.data(), text.size()) < 0) {
                _exit(1);
            }
            char byte;
            while (read(release[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        close(report[1]);
        close(release[0]);
        report_ = report[0];
        release_ = release[1];
    }
    ~Helper() { let_go(); }

    // What the body returned, once it has run.
    std::string report() {
        std::string text;
        char byte;
        while (read(report_, &byte, 1) == 1 && byte != '\n') {
            text += byte;
        }
        return text;
    }

    void let_go() {
        if (pid_ <= 0) {
            return;
        }
        close(release_);
        close(report_);
        waitpid(std::exchange(pid_, -1), nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
    int report_ = -1;
    int release_ = -1;
};

// A Helper's body that takes the folder's lock for a change and keeps it.
std::function<std::string()> holding_the_lock(const testing::TempFolder& folder) {
    return [&folder] {
        static std::optional<FolderLock> kept;  // in the holder's process, until it ends
        Result<FolderLock> held = FolderLock::take(folder.path(), FolderLock::Mode::changing);
        if (!held) {
            return held.error().describe();
        }
        kept.emplace(std::move(*held));
        return std::string("held");
    };
}

TEST(FolderLock, a_change_while_another_program_holds_the_folder_waits_then_gives_up) {
    testing::TempFolder folder;
    DataSet data(folder.path());
    ASSERT_TRUE(data.initialise());
    Helper holder(holding_the_lock(folder));
    ASSERT_EQ(holder.report(), "held");
    EXPECT_EQ(std::filesystem::status(folder / lock_file_name).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto before = fixture::snapshot(folder);

    Result<std::optional<int>> refused = data.save_new(numbered(0));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().describe(), "numerix.lock: cannot lock: the data folder " +
                                              folder.path().string() +
                                              " is in use by another program");
    EXPECT_EQ(fixture::snapshot(folder), before);

    // The holder ends without a word, as a killed program does: its lock file stays, unlocked.
    holder.let_go();
    ASSERT_TRUE(folder.contains(lock_file_name));
    Result<std::optional<int>> saved = data.save_new(numbered(0));
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(*saved, 1);
    EXPECT_EQ(folder.file_names(), (std::vector<std::string>{"chi.dat", "fisup.dat", "oldch.dat",
                                                             "ouv.dat", "sol.dat", "sol2.dat"}));
}

TEST(FolderLock, a_program_stopped_by_a_held_folder_names_the_folder_in_full) {
    testing::TempFolder folder;
    ASSERT_TRUE(DataSet(folder.path()).initialise());
    Helper holder(holding_the_lock(folder));
    ASSERT_EQ(holder.report(), "held");
    // initdata runs inside the data folder, which it knows only as ".".
    const fixture::ProgramRun run = fixture::run_program("initdata", folder);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "initdata: numerix.lock: cannot lock: the data folder " +
                              std::filesystem::canonical(folder.path()).string() +
                              " is in use by another program\n");
}

constexpr uid_t nobody = 65534;

// In a Helper's body: the rest of it runs as the user nobody.
bool become_nobody() {
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

TEST(FolderLock, another_user_can_neither_take_the_lock_nor_stall_a_change) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "running part of the test as another user (nobody) needs root";
    }
    testing::TempFolder folder;
    // Data folders are made 0755: every user may look in, only the owner may write.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    DataSet data(folder.path());
    ASSERT_TRUE(data.initialise());
    ASSERT_TRUE(data.save_new(numbered(0)));

    Helper other_user([&] {
        if (!become_nobody()) {
            return std::string("cannot become nobody");
        }
        std::string report;
        {
            Result<FolderLock> taken = FolderLock::take(folder.path(), FolderLock::Mode::changing,
                                                        std::chrono::milliseconds{0});
            report += taken ? "took the lock" : taken.error().describe();
        }
        Result<int> highest = DataSet(folder.path()).highest_number();
        report +=
            highest ? "; read " + std::to_string(*highest) : "; " + highest.error().describe();
        // What any user may do to a folder it can open: an flock on the folder itself, held.
        const int fd = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
        report += fd >= 0 && flock(fd, LOCK_EX) == 0 ? "; holds the folder" : "; no flock";
        return report;
    });
    ASSERT_EQ(other_user.report(), folder.path().string() +
                                       ": cannot write to the data folder: Permission denied; "
                                       "read 1; holds the folder");
    Result<std::optional<int>> saved = data.save_new(numbered(0));
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(*saved, 2);
}

TEST(FolderLock, a_lock_held_by_another_user_names_that_user) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "holding the lock as another user (nobody) needs root";
    }
    // nobody's data folder, where root's programs may work too: each side is held up by the
    // other's lock and says whose it is. nobody cannot even open root's lock file, which is
    // root's alone.
    testing::TempFolder folder;
    ASSERT_EQ(chown(folder.path().c_str(), nobody, nobody), 0);
    const auto in_use_by = [&](const std::string& user) {
        return "numerix.lock: cannot lock: the data folder " + folder.path().string() +
               " is in use by a program of user " + user;
    };
    constexpr std::chrono::milliseconds patience{50};
    {
        Helper holder([&] { return become_nobody() ? holding_the_lock(folder)() : "not nobody"; });
        ASSERT_EQ(holder.report(), "held");
        Result<FolderLock> taken =
            FolderLock::take(folder.path(), FolderLock::Mode::changing, patience);
        ASSERT_FALSE(taken);
        EXPECT_EQ(taken.error().describe(), in_use_by("nobody"));
    }
    Result<FolderLock> held = FolderLock::take(folder.path(), FolderLock::Mode::changing);
    ASSERT_TRUE(held) << held.error().describe();
    for (const FolderLock::Mode mode : {FolderLock::Mode::changing, FolderLock::Mode::reading}) {
        Helper waiter([&] {
            if (!become_nobody()) {
                return std::string("not nobody");
            }
            Result<FolderLock> taken = FolderLock::take(folder.path(), mode, patience);
            return taken ? std::string("took the lock") : taken.error().describe();
        });
        EXPECT_EQ(waiter.report(), in_use_by("root"));
    }
}

}  // namespace
}  // namespace numerix
