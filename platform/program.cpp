#include "program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "ipc/display_client.h"
#include "process.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;

// How long a display that was just started may take before it answers.
constexpr auto display_start_limit = 10s;

// Starts numerix-display for `socket` and waits until it answers: the connected socket, or -1
// with the reason.
int start_display(const std::filesystem::path& socket, std::string& reason) {
    const auto program = find_program("numerix-display");
    if (!program) {
        reason = "no display answers at " + socket.string() +
                 " and numerix-display was found neither next to this program nor on PATH";
        return -1;
    }
    if (reason = prepare_socket_folder(socket); !reason.empty()) {
        return -1;
    }
    // Its own session: the display outlives this program and a Ctrl+C meant for it.
    const StartedProcess started = start_process({.program = *program, .new_session = true});
    if (!started) {
        reason = "cannot start numerix-display: " + started.failure;
        return -1;
    }
    const pid_t child = started.pid;
    const auto give_up = Clock::now() + display_start_limit;
    while (Clock::now() < give_up) {
        if (const int fd = connect_to_display(socket); fd >= 0) {
            return fd;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            // A second display that lost the race to another one ends at once; use the winner.
            if (const int fd = connect_to_display(socket); fd >= 0) {
                return fd;
            }
            reason = "numerix-display could not start (its message is above)";
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    reason = "numerix-display did not answer at " + socket.string();
    return -1;
}

}  // namespace

int program_main(std::string_view program_name, const std::function<void(System&)>& body) {
    std::string reason;
    const auto display = DisplayClient::connect(program_name, start_display, reason);
    if (!display) {
        std::cerr << program_name << ": " << reason << "\n";
        return 1;
    }
    try {
        System system{*display};
        body(system);
    } catch (const ProgramEnd&) {
        return 0;
    } catch (const DisplayGone& gone) {
        if (gone.said_goodbye) {
            return 0;  // the window was closed: the program ends as it would on its own way out
        }
        std::cerr << program_name << ": the display went away\n";
        return 1;
    } catch (const ProgramFailure&) {
        return 1;  // System::fail has made the report
    } catch (const std::exception& error) {
        std::cerr << program_name << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace numerix
