#pragma once
// One program's connection to its environment: the screen it draws on, its key traps, the
// pointer, the speaker, timed waits, starting another program and the way it ends.
//
// Key traps run "between statements": every call made through System or its Canvas first
// services them. A handler that ends the program throws ProgramEnd, which unwinds to
// program_main (program.h).

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "device/device.h"
#include "gfx/canvas.h"
#include "platform/result.h"
#include "traps.h"

namespace numerix {

// Thrown to end the program normally (exit status 0) from anywhere, a trap handler included.
struct ProgramEnd {};

// Thrown by System::fail: the report has been made, the program exits with status 1.
struct ProgramFailure {
    FileError error;
};

class System {
  public:
    explicit System(Device& device);
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Canvas& screen() { return canvas_; }
    Traps& traps() { return traps_; }
    Device& device() { return device_; }

    // Delivers the key presses that arrived and runs pending traps.
    void service();

    void hide_pointer();
    void show_pointer();
    MouseState mouse_status();

    // A square-wave tone; returns when it has ended (18.2 clock ticks a second). Traps are
    // serviced meanwhile.
    void tone(int frequency_hz, double duration_ticks);
    // A counting loop used as a delay: one count is one microsecond. Traps are serviced meanwhile,
    // and `after_service`, when given, runs after each servicing: a program whose traps queue
    // commands carries them out there, as the keys come.
    void delay_counts(double counts, const std::function<void()>& after_service = {});

    // Runs the executable `name` (no shell, no arguments) and waits for its end, with the traps
    // held. It is looked up next to the running executable, then on PATH. It inherits the
    // display. A program that cannot be started is reported on standard error and the caller
    // goes on.
    void run_program(std::string_view name);

    // Ends the program normally.
    [[noreturn]] void end();
    // The failure report: the error in plain words on standard error and on text row 30, then
    // exit status 1.
    [[noreturn]] void fail(const FileError& error);

    // Unwraps a file result, or fails with its report.
    template <typename T>
    T check(Result<T> result) {
        if (!result.ok()) {
            fail(result.error());
        }
        return std::move(result.value());
    }

  private:
    // Waits on the device's clock, servicing traps meanwhile.
    void wait_for(Clock::duration length, const std::function<void()>& after_service = {});

    Device& device_;
    Canvas canvas_;
    Traps traps_;
};

}  // namespace numerix
