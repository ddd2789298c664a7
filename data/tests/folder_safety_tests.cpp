// No one can turn the programs' writes against the folder's owner: the temporaries never follow
// a symbolic link, and a data folder that other users can write to is refused before anything
// in it is opened.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/data_folder.h"
#include "data/data_set.h"
#include "data/rewrite.h"
#include "data/scores.h"
#include "data_fixture.h"
#include "platform/process.h"

namespace numerix {
namespace {

namespace fs = std::filesystem;

// The path itself is looked at, not what it leads to, so a link whose target does not exist still
// counts as a link. A path with nothing under it gives false.
bool is_link(const fs::path& path) {
    return fs::is_symlink(fs::symlink_status(path));
}

// The mode every file of the suite is made with.
fs::perms made_mode() {
    // The mask can be read only by setting another, so it is zeroed for a moment and put back at
    // once. Anything another thread created in between would go unmasked.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this is 0666 & ~022 = 0644.
    return static_cast<fs::perms>(0666 & ~mask);
}

// Runs both ways of replacing a file with a link already waiting under the temporary's name. The
// new text must reach the real file, and the link's target must be neither written to nor created.
TEST(Temporaries, a_link_under_a_temporarys_name_is_removed_and_never_followed) {
    struct Case {
        const char* what;
        const char* file;
        const char* temporary;
        std::function<Status(const fs::path& folder)> change;
    };
    // The temporary's name differs between the two: a rewrite is told to use "chi2.dat", while
    // `replace_whole` is given only "ouv.dat" and works through "ouv.dat.new".
    const Case cases[] = {
        {"a rewrite", "chi.dat", "chi2.dat",
         [](const fs::path& folder) -> Status {
             NUMERIX_TRY_ASSIGN(Rewrite rewrite,
                                Rewrite::begin(folder / "chi.dat", folder / "chi2.dat"));
             NUMERIX_TRY(rewrite.keep("new\r\n"));
             return rewrite.finish();
         }},
        {"a file replaced whole", "ouv.dat", "ouv.dat.new",
         [](const fs::path& folder) { return replace_whole(folder / "ouv.dat", "new\r\n"); }},
    };
    for (const Case& c : cases) {
        // The two kinds of link fail differently: following one to a file would overwrite
        // "victim", while following one to no file would create it. Each combination gets folders
        // of its own, so nothing carries over.
        for (const bool target_there : {true, false}) {
            SCOPED_TRACE(std::string(c.what) +
                         (target_there ? ", a link to a file" : ", a link to no file yet"));
            testing::TempFolder folder;
            testing::TempFolder elsewhere;
            folder.write(c.file, "old\r\n");
            if (target_there) {
                elsewhere.write("victim", "private\r\n");
            }
            // Creating a link does not need its target, so with `target_there` false this one
            // dangles.
            fs::create_symlink(elsewhere / "victim", folder / c.temporary);

            const Status changed = c.change(folder.path());
            ASSERT_TRUE(changed) << changed.error().describe();
            EXPECT_EQ(folder.read(c.file), "new\r\n");
            // If the link had been kept and renamed into place, reading the file through it could
            // still give "new". Only this check on the name itself tells the two apart.
            EXPECT_FALSE(is_link(folder / c.file));
            EXPECT_EQ(fs::status(folder / c.file).permissions(), made_mode());
            // The temporary must be gone under its own name too, whether as a link or as a plain
            // file.
            EXPECT_EQ(folder.file_names(), std::vector<std::string>{c.file});
            // For the dangling link the folder must still be empty: a "victim" here would mean
            // that the write went through the link.
            EXPECT_EQ(elsewhere.file_names(), target_there ? std::vector<std::string>{"victim"}
                                                           : std::vector<std::string>{});
            if (target_there) {
                EXPECT_EQ(elsewhere.read("victim"), "private\r\n");
            }
        }
    }
}

constexpr fs::perms mode(unsigned bits) {
    return static_cast<fs::perms>(bits);
}

// Takes the check through folder modes first, then through a path that is missing and one that is
// a file, each with its own message.
TEST(DataFolder, one_that_other_users_can_write_to_is_refused_saying_why) {
    struct Case {
        const char* what;
        fs::perms folder_mode;
        std::string problem;  // after the folder's name; empty: the folder may be used
    };
    const std::string shared = "cannot be the data folder: it can be written by other users";
    // Write permission for others decides, not read: 0755 passes and 0733 does not. The sticky bit
    // of 01777 is no excuse, since it stops users from removing each other's files but not from
    // adding names of their own.
    const Case cases[] = {
        {"the owner's alone", mode(0700), ""},
        {"that every user may read", mode(0755), ""},
        {"that every user may write", mode(0777), shared + " (mode 0777); it must be yours alone"},
        {"that every user may write, as /tmp", mode(01777),
         shared + " (mode 1777); it must be yours alone"},
        {"that others may write but not read", mode(0733),
         shared + " (mode 0733); it must be yours alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder;
        // The mode is set on the folder after it is made, so the process's mask takes no bits away
        // from it.
        fs::permissions(folder.path(), c.folder_mode);
        const Status checked = check_data_folder(folder.path());
        // A success is turned into an empty text, so one comparison serves both outcomes and a
        // wrong refusal shows its message.
        EXPECT_EQ(checked ? "" : checked.error().describe(),
                  c.problem.empty() ? "" : folder.path().string() + ": " + c.problem);
    }

    testing::TempFolder folder;
    const Status missing = check_data_folder(folder / "tirages");
    ASSERT_FALSE(missing);
    EXPECT_EQ(
        missing.error().describe(),
        (folder / "tirages").string() + ": cannot open the data folder: No such file or directory");
    // An empty file is enough here: the path exists and can be opened, so only its kind can be the
    // reason for the refusal.
    folder.write("chi.dat", "");
    const Status not_a_folder = check_data_folder(folder / "chi.dat");
    ASSERT_FALSE(not_a_folder);
    EXPECT_EQ(not_a_folder.error().describe(),
              (folder / "chi.dat").string() + ": cannot be the data folder: it is not a folder");
}

TEST(DataFolder, a_group_that_may_write_is_another_users_unless_it_is_the_owners_own) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving the folder to another group (users) needs root";
    }
    // root's own group, root, has no other member; the group users is anyone's.
    testing::TempFolder folder;
    fs::permissions(folder.path(), mode(0775));
    EXPECT_TRUE(check_data_folder(folder.path()));
    // Only the group changes between the two checks. The mode stays 0775, so the second answer can
    // differ from the first only because of who the group is.
    ASSERT_EQ(chown(folder.path().c_str(), 0, 100), 0);
    const Status refused = check_data_folder(folder.path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().describe(),
              folder.path().string() +
                  ": cannot be the data folder: it can be written by other users (mode 0775); it "
                  "must be yours alone");
}

// Runs `arguments` as the user nobody, through setpriv, and says whether it succeeded.
bool run_as_nobody(std::vector<std::string> arguments) {
    // These go in front of the command to run. The "--" ends setpriv's own options, so that the
    // "-s" of a later "ln -s" reaches ln. Clearing the groups matters as well: root's
    // supplementary groups would otherwise stay with the new user.
    arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    const StartedProcess started =
        start_process({.program = "/usr/bin/setpriv", .arguments = std::move(arguments)});
    if (!started) {
        ADD_FAILURE() << "cannot start setpriv: " << started.failure;
        return false;
    }
    const int status = wait_for_exit(started.pid);
    // The exit status means something only after a normal exit, so a command killed by a signal
    // counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The data set is made while its folder is still accepted, then the folder is opened to everyone
// and the links are planted. From there each operation must be refused with the same message and
// leave both folders as they were.
TEST(DataFolder, links_another_user_plants_in_a_shared_folder_lead_nowhere) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting links as another user (nobody) needs root";
    }
    // root's data set in a folder every user may write to, and a private file of root's
    // elsewhere. nobody plants a link to it under every name the programs write through, and
    // one to a file that is not there yet.
    testing::TempFolder folder;
    testing::TempFolder home;
    home.write("victim", "private\r\n");
    DataSet data(folder.path());
    ASSERT_TRUE(data.initialise());
    ASSERT_TRUE(data.save_new(fixture::numbered(0)));
    // A record is chosen so that purge has something to delete. With the flag at 0 it would stop
    // for that reason instead, and the refusal tested here would not be reached.
    ASSERT_TRUE(data.write_open_record({1, 1}));
    fs::permissions(folder.path(), mode(01777));
    std::vector<std::string> names(std::begin(data_file::leftovers),
                                   std::end(data_file::leftovers));
    names.push_back(data_file::scores);
    for (const std::string& name : names) {
        // The scores link points to "made", which does not exist, so an append that followed it
        // would create a file in `home`. The other links point to "victim", where a write would
        // damage what is there.
        const fs::path target = home / (name == data_file::scores ? "made" : "victim");
        ASSERT_TRUE(run_as_nobody({"ln", "-s", target, folder / name})) << name;
    }
    // The files of the folder but the links, whose targets are home's.
    const auto files_of = [&] {
        std::map<std::string, std::string> files;
        for (const std::string& name : folder.file_names()) {
            // Reading a link would bring in the contents of its target in `home`, which is
            // compared separately.
            if (!is_link(folder / name)) {
                files[name] = folder.read(name);
            }
        }
        return files;
    };
    const auto files_before = files_of();
    const auto home_before = fixture::snapshot(home);

    // The message carries the folder's resolved path, so the expected text is built from the
    // canonical one. It would otherwise differ wherever the temporary path itself passes through a
    // link.
    const std::string refusal = fs::canonical(folder.path()).string() +
                                ": cannot be the data folder: it can be written by other users "
                                "(mode 1777); it must be yours alone";
    struct Case {
        const char* what;
        std::function<Status()> operation;
    };
    // The operations return results of different types. This drops the value and keeps the error,
    // so that they all fit the one function type of `Case`.
    const auto status_of = [](const auto& result) {
        return result ? success() : Status(result.error());
    };
    const Case cases[] = {
        {"initdata", [&] { return data.initialise(); }},
        {"purge", [&] { return status_of(data.purge_open_record()); }},
        {"a save", [&] { return status_of(data.save_new(fixture::numbered(0))); }},
        {"a delete", [&] { return data.remove(1); }},
        {"renumbering", [&] { return data.renumber(); }},
        {"Jouer",
         [&] {
             return data.write_open_record({1, 1});
         }},
        {"a show", [&] { return data.write_hand_over({fixture::numbered(1)}); }},
        {"a solution", [&] { return data.write_solutions("1,+,2,3\r\n", "1\r\n"); }},
        {"a score",
         [&] {
             return status_of(append_score(data, {1, 123, 123, 10, 1, 5}));
         }},
        {"reading the records", [&] { return status_of(data.records()); }},
        {"reading the scores", [&] { return status_of(read_scores(data)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status done = c.operation();
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().describe(), refusal);
    }
    // The same refusal as a person sees it: the program's name goes in front and the exit status
    // is 1.
    const fixture::ProgramRun run = fixture::run_program("initdata", folder);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "initdata: " + refusal + "\n");

    // Covers both kinds of link at once: "victim" keeps its text and no "made" has appeared.
    EXPECT_EQ(fixture::snapshot(home), home_before);
    EXPECT_EQ(files_of(), files_before);
    for (const std::string& name : names) {
        // Programs normally clear leftover temporaries away. Finding the links still in place
        // shows that the refusal came before even that.
        EXPECT_TRUE(is_link(folder / name)) << name;
    }
}

}  // namespace
}  // namespace numerix
