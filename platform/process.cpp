/*
 * Starts programs, waits for children and finds executables. start_process builds the argument and
 * environment arrays, forks, and lets become turn the child into the program step by step; the
 * first step that fails travels back through a pipe as a ChildReport. The parent blocks on that
 * pipe: end of file means that exec succeeded, while a whole report is put into words by
 * failure_text and the dead child is reaped. Once a start has succeeded, reaping is left to the
 * caller, for which the two wait functions serve.
 */
#include "process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <thread>

extern char** environ;

namespace numerix {

namespace {

// The step of the child that failed, sent back through the pipe with its errno.
enum class ChildStep : int { streams, folder, session, group, caller_ending, exec };

// Crosses the pipe as raw bytes, which works because both ends are the same program image, before
// exec. It is far smaller than PIPE_BUF, so the write is not split.
struct ChildReport {
    ChildStep step;
    int error_number;
};

// An entry without "=" is its own name: find gives npos and substr then keeps everything.
std::string_view entry_name(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

// The pointers lead into `words`, which must outlive them and stay unchanged until exec. The
// closing null is the end mark execve needs.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Tells the parent which step failed, with errno, and ends the child.
[[noreturn]] void report_and_exit(int report, ChildStep step) {
    // errno is copied first, before write can change it. _exit then skips the exit handlers and
    // stream buffers the child inherited from the parent.
    const ChildReport failed{step, errno};
    [[maybe_unused]] const auto written = ::write(report, &failed, sizeof failed);
    ::_exit(127);
}

// The child's side, between fork and exec: async-signal-safe calls only.
[[noreturn]] void become(const char* program, char* const argv[], char* const envp[],
                         const char* folder, const ProcessStart& how, pid_t caller, int report) {
    for (int target = 0; target < 3; ++target) {
        const int given = how.standard_streams[static_cast<std::size_t>(target)];
        // dup2 onto itself would leave the close-on-exec flag set.
        const bool ready = given < 0 || (given == target ? ::fcntl(target, F_SETFD, 0) == 0
                                                         : ::dup2(given, target) == target);
        if (!ready) {
            report_and_exit(report, ChildStep::streams);
        }
    }
    // This comes before execve, so a relative program path is resolved from the new folder.
    if (folder != nullptr && ::chdir(folder) != 0) {
        report_and_exit(report, ChildStep::folder);
    }
    if (how.new_session && ::setsid() < 0) {
        report_and_exit(report, ChildStep::session);
    }
    // A session's leader already leads a group of its own, and may not change it.
    if (how.own_process_group && !how.new_session && ::setpgid(0, 0) != 0) {
        report_and_exit(report, ChildStep::group);
    }
    // A caller that ended before the signal was asked for has no child left to end.
    if (how.ends_with_caller &&
        (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != caller)) {
        report_and_exit(report, ChildStep::caller_ending);
    }
    ::execve(program, argv, envp);
    // Reached only when execve failed, since it does not return on success.
    report_and_exit(report, ChildStep::exec);
}

// `how.folder` is read only for the folder step, which can fail only when a folder was given. A
// failed exec adds no words of its own before the system's reason.
std::string failure_text(const ChildReport& report, const ProcessStart& how) {
    std::string text;
    switch (report.step) {
        case ChildStep::streams:
            text = "cannot set up its standard streams: ";
            break;
        case ChildStep::folder:
            text = "cannot enter the folder ";
            text += how.folder->string();
            text += ": ";
            break;
        case ChildStep::session:
            text = "cannot give it a session of its own: ";
            break;
        case ChildStep::group:
            text = "cannot give it a process group of its own: ";
            break;
        case ChildStep::caller_ending:
            text = "cannot tie it to the program that starts it: ";
            break;
        case ChildStep::exec:
            break;
    }
    text += std::strerror(report.error_number);
    return text;
}

// The regular-file test matters because a folder can pass X_OK too. With the error code a missing
// file gives false instead of throwing.
bool executable(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

StartedProcess start_process(const ProcessStart& how) {
    const std::string program = how.program.string();
    std::vector<std::string> words{how.program.filename().string()};
    words.insert(words.end(), how.arguments.begin(), how.arguments.end());
    std::vector<std::string> environment =
        how.environment ? *how.environment : environment_with({});
    const std::vector<char*> argv = pointers_to(words);
    const std::vector<char*> envp = pointers_to(environment);
    const std::string folder = how.folder ? how.folder->string() : std::string{};

    int report[2];
    // Close-on-exec makes a successful exec shut the child's writing end, which is what ends the
    // read below.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return {.failure = std::strerror(errno)};
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Taken before the fork: a child asking for its parent later could already get the process
    // that adopted it.
    const pid_t caller = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        become(program.c_str(), argv.data(), envp.data(), how.folder ? folder.c_str() : nullptr,
               how, caller, report[1]);
    }
    // Saved before close can overwrite it. The parent's writing end has to be closed before the
    // read, or end of file would never come.
    const int fork_error = errno;
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return {.failure = std::strerror(fork_error)};
    }
    ChildReport failed{};
    ssize_t got = 0;
    do {
        got = ::read(report[0], &failed, sizeof failed);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got != static_cast<ssize_t>(sizeof failed)) {
        return {.pid = child};  // the pipe closed on exec: the program runs
    }
    // The child ends itself right after reporting, so this wait is short; it keeps a zombie from
    // staying behind.
    wait_for_exit(child);
    return {.failure = failure_text(failed, how)};
}

int wait_for_exit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

std::optional<int> wait_for_exit_within(pid_t pid, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return status;
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        // Tested after waitpid, so even a limit of zero looks at the child once.
        if (std::chrono::steady_clock::now() >= give_up) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
}

std::vector<std::string> environment_with(std::span<const std::string> changes) {
    std::vector<std::string> entries(changes.begin(), changes.end());
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // With "A=1" as the change and A=0, B=2 in the environment, the result is A=1, B=2:
        // changes come first, and inherited entries of the same name are dropped.
        const bool replaced = std::any_of(changes.begin(), changes.end(), [&](const auto& change) {
            return entry_name(change) == entry_name(*entry);
        });
        if (!replaced) {
            entries.emplace_back(*entry);
        }
    }
    return entries;
}

std::optional<std::filesystem::path> find_program(std::string_view name) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto beside = self.parent_path() / name;
        if (executable(beside)) {
            return beside;
        }
    }
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty list, as a string_view must not be built from null.
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const auto folder = folders.substr(0, colon);
        // "/a::/b" yields "/a", an empty entry that is skipped, then "/b"; after the last colon
        // the list becomes empty and the loop ends.
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
        if (!folder.empty()) {
            const auto candidate = std::filesystem::path(folder) / name;
            if (executable(candidate)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

}  // namespace numerix
