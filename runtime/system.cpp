/*
 * Connects a running program to its device: key presses are drained from the device into the
 * traps, whose handlers then run. Pointer calls, tones and waits go through service() first, and
 * the canvas does the same through a hook, so a handler may run, and may throw, inside many calls.
 * Waits use the device's clock. Starting a child and reporting a failure hold the traps, so no
 * handler runs in the middle of them.
 */
#include "system.h"

#include <errno.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "gfx/cp850.h"
#include "platform/process.h"

namespace numerix {
namespace {

// A wait of `value` seconds; nothing for a negative or undefined one, and bounded so the clock
// arithmetic cannot overflow.
Clock::duration seconds(double value) {
    constexpr double longest = 1e9;
    // Written as a negated test so that NaN, which compares false with everything, also gives no
    // wait.
    if (!(value > 0)) {
        return Clock::duration::zero();
    }
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::min(value, longest)));
}

std::string program_name() {
    return program_invocation_short_name;
}

void report_not_started(std::string_view name, std::string_view reason) {
    std::cerr << program_name() << ": " << name << ": cannot start: " << reason << std::endl;
}

}  // namespace

System::System(Device& device) : device_(device), canvas_(device.page()) {
    // The hook captures this object's address, so a System has to stay where it was built.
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

void System::wait_for(Clock::duration length, const std::function<void()>& after_service) {
    // Fixed once, so time spent in handlers counts towards the wait and doesn't lengthen it.
    const auto deadline = device_.now() + length;
    const auto serve = [&] {
        service();
        if (after_service) {
            after_service();
        }
    };
    // Runs even for a zero wait, so keys are served and the extra step is called at least once.
    serve();
    while (device_.now() < deadline) {
        device_.wait_until(deadline);
        serve();
    }
}

void System::tone(int frequency_hz, double duration_ticks) {
    service();
    device_.start_tone(frequency_hz, duration_ticks);
    wait_for(seconds(duration_ticks / clock_ticks_per_second));
}

void System::delay_counts(double counts, const std::function<void()>& after_service) {
    wait_for(seconds(counts / 1e6), after_service);
}

void System::run_program(std::string_view name) {
    const Traps::Hold hold(traps_);
    const auto program = find_program(name);
    if (!program) {
        report_not_started(name, "not found next to this program nor on PATH");
        return;
    }
    std::vector<std::string> display;
    if (const std::string socket = device_.display_socket(); !socket.empty()) {
        display.push_back("NUMERIX_DISPLAY=" + socket);
    }
    const StartedProcess child =
        start_process({.program = *program, .environment = environment_with(display)});
    if (!child) {
        report_not_started(name, child.failure);
        return;
    }
    wait_for_exit(child.pid);
}

void System::end() {
    throw ProgramEnd{};
}

void System::fail(const FileError& error) {
    // Nothing may run between the failure and its report, not even an Escape handler.
    const Traps::Hold hold(traps_);
    const std::string report = error.describe();
    // Standard error comes first, so the report is out even if drawing then throws.
    std::cerr << program_name() << ": " << report << std::endl;
    // The whole bottom row, so nothing of what was there before is left beside the report.
    std::string row = to_cp850(program_name() + ": " + report);
    // Pads or cuts to the exact width; the row is in code page 850 here, one byte to a column.
    row.resize(text_columns, ' ');
    canvas_.text_position(text_rows, 1);
    canvas_.set_colour(Colour::white);
    canvas_.print(from_cp850(row));
    throw ProgramFailure{error};
}

}  // namespace numerix
