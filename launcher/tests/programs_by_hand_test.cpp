// The programs started by hand, outside a session, in a folder that holds no data set or that
// they may not write: each stops as it starts, before it draws anything, where it once let a
// whole draw be composed or a whole round be played and then lost it at the save.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "data/data_set.h"
#include "data/puzzle_record.h"
#include "testing/data_set/data_set_files.h"
#include "testing/shell_run.h"
#include "testing/temp_folder.h"

namespace numerix::testing {
namespace {

// `program` run in `folder` as `user` (the caller when empty), with no display to find: one
// that tried to start one would say so.
ShellRun run_in(const TempFolder& folder, const std::string& program,
                const std::string& user = "") {
    const std::string as_user =
        user.empty() ? "" : "setpriv --reuid=" + user + " --regid=" + user + " --clear-groups ";
    return run_shell("cd '" + folder.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                     "NUMERIX_DISPLAY='" + (folder / "display").string() + "' " + as_user +
                     NUMERIX_BIN_DIR "/" + program);
}

TEST(ProgramsByHand, in_a_folder_without_a_data_set_each_says_how_to_make_one) {
    for (const std::string program : {"entry", "lire", "jeu", "purge"}) {
        SCOPED_TRACE(program);
        TempFolder folder;
        const ShellRun run = run_in(folder, program);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, program + ": chi.dat: cannot open: No such file or directory\n" +
                               program +
                               ": to make a data set here, run initdata, or start the suite "
                               "with numerix\n");
        EXPECT_EQ(folder.file_names(), std::vector<std::string>{}) << "no lock, no display";
    }
}

// A data set with Record 1 chosen and a round played, all of it readable by everyone.
void make_data_set(const TempFolder& folder) {
    Record record = record_of({{100, 75, 50, 25, 3, 6}, 357});
    record.number = 1;
    testing::write_data_set(
        folder.path(),
        {.records = {{record, Layout::b}}, .chosen = 1, .scores = {{1, 357, 357, 10, 3, 12}}});
    for (const std::string& name : folder.file_names()) {
        ASSERT_EQ(::chmod((folder / name).c_str(), 0644), 0) << name;
    }
}

// As root the programs run as nobody, who may read the data set but not change it; otherwise
// the folder is made read-only.
TEST(ProgramsByHand, in_a_folder_they_cannot_write_each_names_the_folder) {
    TempFolder folder;
    make_data_set(folder);
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(folder.path().c_str(), root ? 0755 : 0555), 0);
    const auto before = folder.file_names();
    const std::string full_name = std::filesystem::canonical(folder.path()).string();

    for (const std::string program : {"entry", "lire", "jeu", "purge", "initdata"}) {
        SCOPED_TRACE(program);
        const ShellRun run = run_in(folder, program, root ? "65534" : "");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, program + ": " + full_name +
                               ": cannot write to the data folder: Permission denied\n");
    }
    EXPECT_EQ(folder.file_names(), before);
    ::chmod(folder.path().c_str(), 0700);
}

// A file they add to in place, in a folder they may write: as root, a folder of nobody's with
// the data set's files still root's; otherwise the one file made read-only.
TEST(ProgramsByHand, a_file_they_add_to_and_cannot_write_is_named) {
    const bool root = ::geteuid() == 0;
    for (const auto& [program, file] :
         {std::pair{"entry", "chi.dat"}, {"lire", "fisup.dat"}, {"jeu", "scores.dat"}}) {
        SCOPED_TRACE(program);
        TempFolder folder;
        make_data_set(folder);
        if (root) {
            ASSERT_EQ(::chown(folder.path().c_str(), 65534, 65534), 0);
        } else {
            ASSERT_EQ(::chmod((folder / file).c_str(), 0444), 0);
        }
        const ShellRun run = run_in(folder, program, root ? "65534" : "");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  std::string{program} + ": " + file + ": cannot be written: Permission denied\n");
    }
}

}  // namespace
}  // namespace numerix::testing
