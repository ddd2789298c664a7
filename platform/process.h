#pragma once
// Starting another program: the one way the suite forks and execs.
//
// Everything the child needs (its arguments, environment, folder) is made before fork; between
// fork and exec the child makes only async-signal-safe calls (dup2, chdir, setsid, setpgid, execve,
// write), as a program with threads must. When the child cannot become the program (its folder
// cannot be entered, exec is refused), it writes the reason to a pipe that a successful exec
// closes, so start_process answers only once the program runs or has surely failed, with the
// reason.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace numerix {

struct ProcessStart {
    std::filesystem::path program{};       // the executable itself: no look-up on PATH
    std::vector<std::string> arguments{};  // after argv[0], which is the program's file name
    // "NAME=value" entries (see environment_with); the caller's own environment when empty.
    std::optional<std::vector<std::string>> environment{};
    // The child's working folder; the caller's when empty.
    std::optional<std::filesystem::path> folder{};
    // A session of its own: the child outlives the caller's terminal and its Ctrl+C.
    bool new_session = false;
    // A process group of its own, in the caller's session, for a child the caller may stop: when
    // the caller's group loses its last tie to another group of the session (the shell that
    // started it ends first), the system hangs up every process of it if one is stopped. The
    // child's own group is tied by the caller, as long as the caller lives.
    bool own_process_group = false;
    // SIGTERM for the child when the caller ends, however it ends (even by kill -9): for a
    // helper that must not outlive the program that owns it. The caller must start it from
    // its main thread, as the signal follows the thread that forked.
    bool ends_with_caller = false;
    // Open descriptors to become the child's standard input, output and error; -1 keeps the
    // caller's. The caller still owns and closes them.
    std::array<int, 3> standard_streams{-1, -1, -1};
};

struct StartedProcess {
    pid_t pid = -1;
    // Why it could not start, in plain words, as it reads after "cannot start NAME: ".
    std::string failure{};

    explicit operator bool() const { return pid > 0; }
};

// Starts the program and returns once it runs (exec has succeeded) or has failed. Standard
// output and error are flushed first, so what the caller printed comes before what the child
// prints.
StartedProcess start_process(const ProcessStart& how);

// Waits for the child to end: its wait status (as waitpid gives it), or -1 when there is no
// such child.
int wait_for_exit(pid_t pid);
// The same, waiting at most `limit`: nothing when the child still runs then, and so is still
// the caller's to signal or wait for.
std::optional<int> wait_for_exit_within(pid_t pid, std::chrono::milliseconds limit);

// The executable `name`: next to the running executable first, then in each folder PATH names
// (an empty entry names no folder, so the current folder is searched only when PATH says "."
// outright). Empty when there is none.
std::optional<std::filesystem::path> find_program(std::string_view name);

// The caller's environment, with each of `changes` ("NAME=value") in place of the entry of the
// same name, or added.
std::vector<std::string> environment_with(std::span<const std::string> changes);

}  // namespace numerix
