#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "testing/temp_folder.h"

namespace numerix {
namespace {

using testing::TempFolder;

const std::filesystem::path test_child =
    std::filesystem::path(NUMERIX_BIN_DIR) / "numerix_test_child";

// Runs the test child to its end with `how`, its standard output in "out" of `outputs`.
int run_child(ProcessStart how, const TempFolder& outputs) {
    const int out =
        ::open((outputs / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    how.program = test_child;
    how.standard_streams[1] = out;
    const StartedProcess child = start_process(how);
    ::close(out);
    EXPECT_TRUE(child) << child.failure;
    return child ? wait_for_exit(child.pid) : -1;
}

TEST(StartProcess, runs_the_program_with_its_arguments_environment_folder_and_output) {
    TempFolder folder;
    TempFolder outputs;
    const std::string changes[] = {"NUMERIX_DISPLAY=/run/given", "NUMERIX_TEST_WORD=hello"};
    const int status = run_child({.arguments = {"one", "two words"},
                                  .environment = environment_with(changes),
                                  .folder = folder.path()},
                                 outputs);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(folder.read("child-ran"), "/run/given\n");
    EXPECT_EQ(outputs.read("out"), "one\ntwo words\nword hello\ncaller's session\n");
}

TEST(StartProcess, a_new_session_is_the_child_s_own) {
    TempFolder folder;
    TempFolder outputs;
    run_child({.folder = folder.path(), .new_session = true}, outputs);
    EXPECT_EQ(outputs.read("out"), "word \nown session\n");
}

TEST(StartProcess, a_stopped_child_in_a_group_of_its_own_is_not_hung_up_with_its_caller_s) {
    // A caller in a group of its own, whose parent leads their session, with two stopped
    // children: one in the caller's group, one in a group of its own. The parent ends, which
    // leaves the caller's group tied to no other group of the session.
    struct Fates {
        bool shared_hung_up;
        bool own_left_alone;
    };
    int report[2];
    int stopped[2];
    // Not inherited by the sleeps, so that each pipe ends with the processes of the test.
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(stopped, O_CLOEXEC), 0);
    const pid_t leader = ::fork();
    if (leader == 0) {
        ::setsid();
        if (::fork() == 0) {
            ::setpgid(0, 0);
            const pid_t shared = start_process({.program = "/bin/sleep", .arguments = {"60"}}).pid;
            const pid_t own =
                start_process(
                    {.program = "/bin/sleep", .arguments = {"60"}, .own_process_group = true})
                    .pid;
            std::signal(SIGHUP, SIG_IGN);  // the caller itself stays, to see what happens
            for (const pid_t child : {shared, own}) {
                ::kill(child, SIGSTOP);
                ::waitpid(child, nullptr, WUNTRACED);
            }
            ::close(stopped[1]);
            // The hang-up and the continue have both been sent once the shared child has died.
            const std::optional<int> status =
                wait_for_exit_within(shared, std::chrono::seconds{10});
            const bool shared_ended = status.has_value();
            int own_status = 0;
            const pid_t own_news = ::waitpid(own, &own_status, WNOHANG | WCONTINUED);
            const Fates fates{shared_ended && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP,
                              own_news == 0};
            [[maybe_unused]] const auto written = ::write(report[1], &fates, sizeof fates);
            // Only a child not yet reaped is surely still this one.
            if (!shared_ended) {
                ::kill(shared, SIGKILL);
            }
            if (own_news == 0 || WIFCONTINUED(own_status)) {
                ::kill(own, SIGKILL);
            }
            ::_exit(0);
        }
        // Once both children are stopped.
        ::close(stopped[1]);
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(stopped[0], &byte, 1);
        ::_exit(0);
    }
    ::close(stopped[0]);
    ::close(stopped[1]);
    ::close(report[1]);
    ::waitpid(leader, nullptr, 0);
    Fates fates{};
    ASSERT_EQ(::read(report[0], &fates, sizeof fates), static_cast<ssize_t>(sizeof fates));
    ::close(report[0]);
    EXPECT_TRUE(fates.shared_hung_up) << "the system hangs up a stopped child of the group";
    EXPECT_TRUE(fates.own_left_alone);
}

TEST(StartProcess, a_child_tied_to_its_caller_ends_when_the_caller_is_killed) {
    // The orphan comes back to this test, to be reaped and its end read.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int child_pid[2];
    ASSERT_EQ(::pipe(child_pid), 0);
    const pid_t caller = ::fork();
    if (caller == 0) {
        const StartedProcess child =
            start_process({.program = "/bin/sleep", .arguments = {"60"}, .ends_with_caller = true});
        [[maybe_unused]] const auto written = ::write(child_pid[1], &child.pid, sizeof child.pid);
        ::pause();
        ::_exit(0);
    }
    pid_t child = -1;
    ASSERT_EQ(::read(child_pid[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    ::close(child_pid[0]);
    ::close(child_pid[1]);
    ASSERT_GT(child, 0);
    ::kill(caller, SIGKILL);
    ::waitpid(caller, nullptr, 0);
    const std::optional<int> status = wait_for_exit_within(child, std::chrono::seconds{10});
    // Only a child not yet reaped is surely still this one: a reaped one's number may already
    // be another process's.
    if (!status) {
        ::kill(child, SIGKILL);
        wait_for_exit(child);
    }
    EXPECT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM)
        << "the child outlived its caller";
}

TEST(WaitForExit, within_a_limit_tells_an_end_a_child_still_running_and_no_such_child) {
    const pid_t quick = start_process({.program = "/bin/true"}).pid;
    const std::optional<int> ended = wait_for_exit_within(quick, std::chrono::seconds{10});
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << *ended;
    EXPECT_EQ(wait_for_exit_within(quick, std::chrono::milliseconds{0}), -1) << "reaped already";

    const pid_t slow = start_process({.program = "/bin/sleep", .arguments = {"60"}}).pid;
    EXPECT_EQ(wait_for_exit_within(slow, std::chrono::milliseconds{50}), std::nullopt);
    ::kill(slow, SIGKILL);  // still unreaped, so still this child
    EXPECT_TRUE(WIFSIGNALED(wait_for_exit(slow)));
}

TEST(StartProcess, says_why_a_program_cannot_start_and_leaves_no_child) {
    TempFolder folder;
    folder.write("not-a-program", "plain text\n");
    ::chmod((folder / "not-a-program").c_str(), 0755);
    struct Case {
        ProcessStart how;
        std::string failure;
    };
    const Case cases[] = {
        {{.program = folder / "missing"}, "No such file or directory"},
        {{.program = folder / "not-a-program"}, "Exec format error"},
        {{.program = test_child, .folder = folder / "gone"},
         "cannot enter the folder " + (folder / "gone").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const StartedProcess child = start_process(c.how);
        EXPECT_FALSE(child);
        EXPECT_EQ(child.failure, c.failure);
    }
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "every failed child has been reaped";
    EXPECT_FALSE(folder.contains("child-ran"));
}

TEST(StartProcess, what_the_caller_printed_comes_before_what_the_child_prints) {
    TempFolder folder;
    // Standard output on a file, where it is buffered until flushed.
    const int saved = ::dup(1);
    const int file = ::open((folder / "both").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 1);
    ::close(file);
    std::cout << "caller first\n";
    std::printf("and through stdio\n");
    const StartedProcess child = start_process({.program = test_child, .folder = folder.path()});
    const int status = child ? wait_for_exit(child.pid) : -1;
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(folder.read("both"), "caller first\nand through stdio\nword \ncaller's session\n");
}

TEST(EnvironmentWith, replaces_entries_of_the_same_name_and_adds_new_ones) {
    ::setenv("NUMERIX_TEST_OLD", "before", 1);
    ::unsetenv("NUMERIX_TEST_NEW");
    const std::string changes[] = {"NUMERIX_TEST_OLD=after", "NUMERIX_TEST_NEW=added"};
    const auto environment = environment_with(changes);
    ::unsetenv("NUMERIX_TEST_OLD");
    auto count = [&](const std::string& prefix) {
        return std::count_if(environment.begin(), environment.end(),
                             [&](const std::string& entry) { return entry.starts_with(prefix); });
    };
    EXPECT_EQ(count("NUMERIX_TEST_OLD="), 1);
    EXPECT_EQ(count("NUMERIX_TEST_OLD=after"), 1);
    EXPECT_EQ(count("NUMERIX_TEST_NEW=added"), 1);
    EXPECT_EQ(count("PATH="), std::getenv("PATH") ? 1 : 0) << "the rest is kept";
}

}  // namespace
}  // namespace numerix
