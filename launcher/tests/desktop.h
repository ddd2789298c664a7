#pragma once
// The whole-session tests' desktop: a runtime folder of the test's own, where sessions find and
// start their displays as they do for a person, and the displays driven and awaited.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ipc/control_client.h"
#include "ipc/key_names.h"
#include "platform/process.h"
#include "testing/headless/headless.h"
#include "testing/temp_folder.h"

extern char** environ;

namespace numerix::testing {

using namespace std::chrono_literals;

// A person's desktop, of the test's own: a runtime folder (XDG_RUNTIME_DIR), so that the usual
// socket is the test's, and no NUMERIX_DISPLAY, so that sessions find their displays as they do
// for a person. With a screen, SDL draws the windows nowhere (its dummy drivers); without one,
// no window can open.
class Desktop {
  public:
    explicit Desktop(bool with_screen = true) {
        environment_.push_back("XDG_RUNTIME_DIR=" + runtime_.path().string());
        if (with_screen) {
            environment_.insert(environment_.end(),
                                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        }
        for (char** entry = environ; *entry; ++entry) {
            const std::string_view text{*entry};
            if (!text.starts_with("NUMERIX_DISPLAY=") && !text.starts_with("DISPLAY=") &&
                !text.starts_with("WAYLAND_DISPLAY=") && !text.starts_with("XDG_RUNTIME_DIR=") &&
                !text.starts_with("SDL_")) {
                environment_.emplace_back(text);
            }
        }
    }

    // The usual socket ("display"), or another one beside it.
    std::filesystem::path socket(const std::string& name = "display") const {
        return runtime_.path() / "numerix" / name;
    }
    const std::filesystem::path& folder() const { return folder_.path(); }
    const std::filesystem::path& runtime() const { return runtime_.path(); }

    // Runs the executable `name` of the build in folder(), in a process group of its own.
    RunningProgram start(const std::string& name, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extra = {}) {
        const auto output = outputs_ / (std::to_string(++started_) + "-" + name + ".out");
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        std::vector<std::string> environment = extra;
        environment.insert(environment.end(), environment_.begin(), environment_.end());
        const StartedProcess started =
            start_process({.program = std::filesystem::path{NUMERIX_BIN_DIR} / name,
                           .arguments = arguments,
                           .environment = environment,
                           .folder = folder(),
                           .own_process_group = true,
                           .ends_with_caller = true,
                           .standard_streams = {in, out, out}});
        ::close(in);
        ::close(out);
        if (!started) {
            throw std::runtime_error("cannot start " + name + ": " + started.failure);
        }
        return RunningProgram{started.pid, output};
    }

    // A display started by hand at `socket`, headless, stopped with the test.
    RunningProgram start_display_by_hand(const std::filesystem::path& socket) {
        std::filesystem::create_directories(socket.parent_path());
        std::filesystem::permissions(socket.parent_path(), std::filesystem::perms::owner_all);
        return start("numerix-display", {"--headless"}, {"NUMERIX_DISPLAY=" + socket.string()});
    }

  private:
    TempFolder runtime_;
    TempFolder folder_;
    TempFolder outputs_;
    std::vector<std::string> environment_;
    int started_ = 0;
};

// The display at `socket` once it answers, within ten seconds.
inline std::optional<ControlClient> control_once_up(const std::filesystem::path& socket) {
    std::string reason;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (auto control = ControlClient::connect(socket, reason)) {
            return control;
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// Whether the display at `socket` has gone, within ten seconds: nothing answers, and its socket
// is removed, as a display that ended (rather than died) leaves it.
inline ::testing::AssertionResult display_gone(const std::filesystem::path& socket) {
    std::string reason;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (!ControlClient::connect(socket, reason) && !std::filesystem::exists(socket)) {
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(10ms);
    }
    return ::testing::AssertionFailure() << "a display still answers at " << socket.string();
}

inline ::testing::AssertionResult idle(ControlClient& display) {
    if (const ControlError error =
            display.wait_idle(300ms, 15s, ControlClient::NoProgram::wait_for_one)) {
        return ::testing::AssertionFailure() << *error;
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult press(ControlClient& display, std::string_view key) {
    if (const ControlError error = display.key(*key_from_name(key))) {
        return ::testing::AssertionFailure() << *error;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace numerix::testing
