#pragma once
// Whole-program tests: a headless numerix-display of the test's own, the suite's real
// executables run against it in a fresh folder, driven and read as numerix-ctl does.
//
//     HeadlessDisplay display;                       // display started, folder empty
//     display.files().write("chi.dat", "...");       // prepare the data set
//     auto entry = display.start("entry");           // runs <bin>/entry in display.folder()
//     ASSERT_TRUE(display.wait_idle());              // drawn, waiting in its mouse loop
//     EXPECT_EQ(display.pixel({5, 5}), 1);
//     ASSERT_TRUE(display.click({100, 200}));        // press and release, both seen
//     ASSERT_TRUE(display.key("escape"));
//     EXPECT_EQ(entry.wait_for_exit(), 0);
//     EXPECT_EQ(display.text_row(30), "...");
//
// Every executable of the build sits in one folder, beside the test executable; start() looks
// there. The display's socket and the programs' output live outside folder(), so folder() holds
// only what the programs write. A program still running when its RunningProgram goes is killed,
// and the display is stopped when the HeadlessDisplay goes: no process is left behind.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/text_grid.h"
#include "ipc/control_client.h"
#include "ipc/key_names.h"
#include "testing/temp_folder.h"
#include "testing/tone_record.h"

namespace numerix::testing {

using namespace std::chrono_literals;

// One program started by HeadlessDisplay::start. Killed when it goes, if still running.
class RunningProgram {
  public:
    RunningProgram(pid_t pid, std::filesystem::path output);
    RunningProgram(RunningProgram&& other) noexcept;
    RunningProgram& operator=(RunningProgram&&) = delete;
    ~RunningProgram();

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status once it has ended; empty if it is still running after `timeout` (it is
    // then killed) or if it died of a signal.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = 10s);
    // What it wrote on standard output and standard error so far.
    std::string output() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;  // the wait status once reaped
    std::filesystem::path output_;
};

// What a numerix-ctl run printed and its exit status.
struct CtlRun {
    int status = -1;
    std::string out;
    std::string err;
};

// How the display is started: headless unless the display's own window tests say otherwise.
struct DisplayStart {
    // The display's arguments, when the harness starts it.
    std::vector<std::string> arguments{"--headless"};
    // For the display and every program started: "NAME=value" in place of NAME, a bare "NAME"
    // taken out.
    std::vector<std::string> environment{};
    // The X server (":N") on which a display with its window opens it, and no Wayland desktop.
    std::optional<std::string> x_display{};
    // Who starts the display: the harness, before the test goes on; or the first program the
    // test starts, finding no display, as a person's program does.
    enum class Starter { harness, first_program };
    Starter started_by = Starter::harness;
};

class HeadlessDisplay {
  public:
    // Starts numerix-display (`--headless` unless `how` says otherwise) on a socket of its own;
    // throws std::runtime_error when it does not answer. A display that a program is to start
    // is reached once it answers, and quit when the HeadlessDisplay goes all the same.
    explicit HeadlessDisplay(DisplayStart how = {});
    ~HeadlessDisplay();
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    // The programs' working folder, empty at the start.
    const std::filesystem::path& folder() const { return files_.path(); }
    TempFolder& files() { return files_; }
    const std::filesystem::path& socket() const { return socket_; }
    // The display's own working folder, where its window saves screenshots (F12).
    const std::filesystem::path& display_folder() const { return private_.path(); }
    // Where the suite's executables are.
    const std::filesystem::path& bin() const { return bin_; }
    // The display's process, to pause it (SIGSTOP) or kill it; -1 when a program started it.
    pid_t display_pid() const { return display_pid_; }
    // What the display wrote on standard output and standard error so far.
    std::string display_output() const;

    // Runs the executable `name` of the build (or any path) in folder(), with NUMERIX_DISPLAY
    // naming this display. Returns once it (or a program it started) is connected to the
    // display (the one it started, if it had to), or it has ended.
    RunningProgram start(const std::string& name, const std::vector<std::string>& arguments = {});

    // The verbs of numerix-ctl, done in process. Each fails with the display's reason.
    ::testing::AssertionResult move(Point position);
    ::testing::AssertionResult press(std::uint16_t button = mouse_button::left);
    ::testing::AssertionResult release(std::uint16_t button = mouse_button::left);
    ::testing::AssertionResult click(Point position, std::uint16_t button = mouse_button::left);
    // A key by its numerix-ctl name ("up", "enter", "kpenter", "escape", "f1", "a", "7",
    // "numlock") with the flags of the display's keyboard, or any flags and scan code.
    ::testing::AssertionResult key(std::string_view name);
    ::testing::AssertionResult key(KeyPress key);
    // Until the foreground program (the one started last that still runs) has waited in mouse
    // status for `quiet` with nothing new: no button change, move or key it has not taken in,
    // no drawing. A program in a tone, a delay or file work is not idle; one that runs straight
    // through never is (wait for its exit instead). With no program connected, it waits for one
    // to come (the next of a session).
    ::testing::AssertionResult wait_idle(std::chrono::milliseconds quiet = 50ms,
                                         std::chrono::milliseconds timeout = 10s);
    // Ends the display, which its programs see as a goodbye.
    ::testing::AssertionResult quit();

    // The page as it is now.
    const PageMemory& page() const { return control().page(); }
    std::uint8_t pixel(Point p) const { return page().at(p); }
    // The 30 rows of the text grid in UTF-8, trailing blanks left off; text_row counts from 1.
    std::vector<std::string> text() const { return text_grid_rows(page()); }
    std::string text_row(int row) const { return text().at(static_cast<std::size_t>(row - 1)); }
    // Every tone played since the display started, oldest first.
    std::vector<ToneRecord> tones();
    PointerReport pointer();
    // One "<pid> <name>[ foreground]" line per connected program.
    std::string clients();
    // The page as an indexed PNG (with the pointer when asked), for looking at a failure.
    ::testing::AssertionResult shot(const std::filesystem::path& file, bool with_pointer = false);

    // Runs the real numerix-ctl against this display.
    CtlRun ctl(const std::vector<std::string>& arguments);

  private:
    // The display's control connection; throws std::runtime_error when none answers.
    ControlClient& control();
    const ControlClient& control() const;
    // Connects to the display, when it answers: whether it is connected.
    bool reach_display();
    // After a failed test: what the display said, and how it ended if it has.
    void tell_how_the_display_is();
    // Whether a connected program is `ancestor` or one of its descendants.
    bool connected_from(pid_t ancestor);

    TempFolder private_;  // socket and output, kept out of the programs' folder
    TempFolder files_;
    std::filesystem::path bin_;
    std::filesystem::path socket_;
    std::vector<std::string> environment_;
    pid_t display_pid_ = -1;
    bool started_by_program_ = false;
    std::optional<ControlClient> control_;
    int outputs_ = 0;
};

}  // namespace numerix::testing
