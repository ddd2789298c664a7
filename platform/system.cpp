/*
 * Runs a program's waits, tones, pointer calls and child programs on top of a Device while key
 * presses keep being handled. service is the shared step: it moves waiting keys from the device to
 * traps_, then lets the traps act, and it is reached from the canvas hook, the pointer calls and
 * each turn of wait_for. tone and delay_counts turn their units into seconds and end in wait_for.
 * run_program and fail hold the traps until they are left. end and fail leave by an exception, so
 * their callers get no control back.
 */
#include "system.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cp850.h"

extern char** environ;

namespace numerix {
namespace {

// A wait of `value` seconds; nothing for a negative or undefined one, and bounded so the clock
// arithmetic cannot overflow.
Clock::duration seconds(double value) {
    // On a clock that counts nanoseconds this is 1e18, below the 9.2e18 or so that 64 signed bits
    // hold.
    constexpr double longest = 1e9;
    if (!(value > 0)) {
        return Clock::duration::zero();
    }
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::min(value, longest)));
}

std::string program_name() {
    return program_invocation_short_name;
}

bool executable(const std::filesystem::path& file) {
    std::error_code error;
    // The regular-file test is needed because a folder can pass X_OK too. The error_code form
    // makes a missing file a plain false instead of an exception.
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

// The current environment, with the display's address when the device knows it.
std::vector<std::string> child_environment(const std::string& display) {
    constexpr std::string_view key = "NUMERIX_DISPLAY=";
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The old entry is left out so that the child finds one address, not two; with no address
        // to give, the inherited entry stays.
        if (display.empty() || !std::string_view(*entry).starts_with(key)) {
            entries.emplace_back(*entry);
        }
    }
    if (!display.empty()) {
        entries.push_back(std::string(key) + display);
    }
    return entries;
}

void report_not_started(std::string_view name, std::string_view reason) {
    std::cerr << program_name() << ": " << name << ": cannot start: " << reason << std::endl;
}

}  // namespace

// Looks in the folder of the running executable first, then through PATH in order, and returns the
// first match.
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
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const auto folder = folders.substr(0, colon);
        // For "/a::/b" the turns give "/a", then an empty entry that is skipped, then "/b", after
        // which nothing is left and the loop ends.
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

System::System(Device& device) : device_(device), canvas_(device.page()) {
    // The hook keeps this object's address, so the System must stay where it is for as long as the
    // canvas may call it.
    canvas_.set_service_hook([this] { service(); });
}

void System::service() {
    while (const auto key = device_.poll_key()) {
        traps_.press(*key);
    }
    traps_.service();
}

void System::hide_pointer() {
    service();
    device_.hide_pointer();
}

void System::show_pointer() {
    service();
    device_.show_pointer();
}

MouseState System::mouse_status() {
    service();
    return device_.mouse_status();
}

void System::wait_for(Clock::duration length) {
    // Fixed before the first service, so time spent in handlers counts towards the wait. A zero
    // length still serves the keys once.
    const auto deadline = device_.now() + length;
    service();
    while (device_.now() < deadline) {
        device_.wait_until(deadline);
        service();
    }
}

void System::tone(int frequency_hz, double duration_ticks) {
    service();
    device_.start_tone(frequency_hz, duration_ticks);
    wait_for(seconds(duration_ticks / clock_ticks_per_second));
}

void System::delay_counts(double counts) {
    // Counts are millionths of a second: 500000 waits half a second.
    wait_for(seconds(counts / 1e6));
}

void System::run_program(std::string_view name) {
    const Traps::Hold hold(traps_);
    const auto program = find_program(name);
    if (!program) {
        report_not_started(name, "not found next to this program nor on PATH");
        return;
    }
    // Everything the child needs is made before fork: after it only exec may follow.
    const std::string file = program->string();
    std::vector<std::string> environment = child_environment(device_.display_socket());
    std::vector<char*> envp;
    for (auto& entry : environment) {
        // These pointers lead into the strings of environment, which must not change or go away
        // before exec.
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string argv0(name);
    char* argv[] = {argv0.data(), nullptr};

    // The child writes its errno here when exec fails; a successful exec closes the pipe.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        report_not_started(name, std::strerror(errno));
        return;
    }
    // Text still in the buffers would otherwise come out after what the child prints.
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::execve(file.c_str(), argv, envp.data());
        const int failure = errno;
        [[maybe_unused]] const auto written = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    if (child < 0) {
        // Saved at once, since the close may change errno.
        const int failure = errno;
        ::close(report[0]);
        report_not_started(name, std::strerror(failure));
        return;
    }
    int failure = 0;
    ssize_t got = 0;
    do {
        // Waits until exec succeeds, which gives 0 bytes, or fails, which gives the child's errno.
        // The end of the pipe shows only because the parent closed its own writing end first.
        got = ::read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    int status = 0;
    // Blocks until the child ends, and also reaps one whose exec failed.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof failure)) {
        report_not_started(name, std::strerror(failure));
    }
}

void System::end() {
    throw ProgramEnd{};
}

void System::fail(const FileError& error) {
    // Nothing may run between the failure and its report, not even an Escape handler.
    const Traps::Hold hold(traps_);
    const std::string report = error.describe();
    std::cerr << program_name() << ": " << report << std::endl;
    // The whole bottom row, so nothing of what was there before is left beside the report.
    std::string row = to_cp850(program_name() + ": " + report);
    // One byte is one column in code page 850, so this pads a short report and cuts a long one to
    // exactly one row.
    row.resize(text_columns, ' ');
    canvas_.text_position(text_rows, 1);
    canvas_.set_colour(Colour::white);
    canvas_.print(from_cp850(row));
    throw ProgramFailure{error};
}

}  // namespace numerix
