#include "program.h"

#include <exception>
#include <iostream>
#include <string>

#include "ipc/display_client.h"
#include "ipc/display_start.h"

namespace numerix {

namespace {

// Starts numerix-display for `socket` when nothing answers there: the connected socket, or -1
// with the reason. It outlives the program, as the page it shows outlives every program that
// draws on it; its messages go to its log, which is named once here.
int start_display(std::string_view program_name, const std::filesystem::path& socket,
                  std::string& reason) {
    if (const auto session = DisplayClaim::holder(socket)) {
        reason = "no display answers at " + socket.string() + ", which the session " + *session +
                 " holds: its display has closed";
        return -1;
    }
    const LaunchedDisplay display = launch_display({.socket = socket});
    std::cerr << display.messages;
    // Another display may have won the race to the socket: it is as good as this one.
    if (const int fd = connect_to_display(socket); fd >= 0) {
        if (display) {
            std::cerr << program_name << ": numerix-display started; its messages go to "
                      << display_log_path(socket).string() << "\n";
        }
        return fd;
    }
    reason = display ? "numerix-display did not answer at " + socket.string() : display.failure;
    return -1;
}

}  // namespace

int program_main(std::string_view program_name, const std::function<void(System&)>& body) {
    std::string reason;
    const auto display = DisplayClient::connect(
        program_name,
        [&](const std::filesystem::path& socket, std::string& why) {
            return start_display(program_name, socket, why);
        },
        reason);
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
