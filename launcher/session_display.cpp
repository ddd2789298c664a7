#include "session_display.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "ipc/socket.h"
#include "platform/process.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;

// Sessions side by side, each on a display of its own.
constexpr int most_sockets = 16;
// How long a display told to end may take to close its window.
constexpr auto end_limit = 5s;

bool socket_named_by_person() {
    const char* named = std::getenv("NUMERIX_DISPLAY");
    return named && *named;
}

// The sockets a session may run on, in the order it tries them.
std::vector<std::filesystem::path> candidate_sockets(bool web) {
    const std::filesystem::path usual = display_socket_path();
    if (socket_named_by_person()) {
        return {usual};
    }
    const std::filesystem::path first = web ? usual.parent_path() / "web" : usual;
    std::vector<std::filesystem::path> sockets{first};
    for (int n = 2; n <= most_sockets; ++n) {
        sockets.emplace_back(first.string() + "-" + std::to_string(n));
    }
    return sockets;
}

// "the display at SOCKET is in use by the session ..."
std::string in_use(const std::filesystem::path& socket, const std::string& holder) {
    return "the display at " + socket.string() + " is in use by the session " + holder;
}

// Starts the session's display at `socket`, ending with the session, and tells the person what
// they need: its process, or -1 once why it did not start is said. `usual_holder` is the session
// on the usual socket, when that is why this one has a display of its own.
pid_t start_display_at(const std::filesystem::path& socket, const std::optional<std::string>& web,
                       const std::filesystem::path& usual, const std::string& usual_holder) {
    std::vector<std::string> options;
    if (web) {
        options = {"--headless", "--web", *web};
    }
    const LaunchedDisplay display =
        launch_display({.socket = socket, .arguments = options, .ends_with_caller = true});
    if (!display) {
        std::cerr << display.messages << "numerix: " << display.failure << "\n";
        if (!usual_holder.empty()) {
            std::cerr << "numerix: " << in_use(usual, usual_holder)
                      << ", and this session could not open one of its own\n";
        }
        return -1;
    }
    for (const std::string& address : display.printed) {
        std::cout << "numerix: play in a web browser at " << address << "\n";
    }
    std::cout.flush();
    std::cerr << display.messages;
    if (!usual_holder.empty()) {
        std::cout << "numerix: " << in_use(usual, usual_holder)
                  << "; this session has a display of its own\n";
    }
    if (socket != usual) {
        std::cout << "numerix: the session's display is at " << socket.string()
                  << " (NUMERIX_DISPLAY for numerix-ctl)\n";
    }
    std::cout << "numerix: the display's messages go to " << display_log_path(socket).string()
              << std::endl;
    return display.pid;
}

}  // namespace

std::unique_ptr<SessionDisplay> SessionDisplay::open(const std::string& session,
                                                     const std::optional<std::string>& web) {
    // Where numerix-ctl and the programs look when told nothing.
    const std::filesystem::path usual = display_socket_path();
    const std::vector<std::filesystem::path> sockets = candidate_sockets(web.has_value());
    std::string usual_holder;  // the session on the usual socket, when it is another's
    for (const std::filesystem::path& socket : sockets) {
        auto taken = DisplayClaim::take(socket, session);
        if (const auto* refused = std::get_if<DisplayClaim::Refused>(&taken)) {
            if (!refused->failure.empty()) {
                std::cerr << "numerix: " << refused->failure << "\n";
                return nullptr;
            }
            if (socket == usual) {
                usual_holder = refused->holder;
            }
            continue;
        }
        pid_t started = -1;
        if (!display_answers(socket)) {
            if ((started = start_display_at(socket, web, usual, usual_holder)) < 0) {
                return nullptr;
            }
        } else if (web) {
            // A display open there has no browser view of the session's own.
            if (!socket_named_by_person()) {
                continue;
            }
            std::cerr << "numerix: a display is already running at " << socket.string()
                      << "; a session played in browsers needs one of its own: close that one, "
                         "or set NUMERIX_DISPLAY to another socket\n";
            return nullptr;
        }
        ::setenv("NUMERIX_DISPLAY", socket.c_str(), 1);
        return std::unique_ptr<SessionDisplay>{
            new SessionDisplay{std::move(std::get<DisplayClaim>(taken)), started}};
    }
    if (socket_named_by_person()) {
        std::cerr << "numerix: " << in_use(usual, usual_holder)
                  << "; NUMERIX_DISPLAY names that display: end that session first, or name "
                     "another socket\n";
    } else {
        std::cerr << "numerix: every display socket from " << sockets.front().string() << " to "
                  << sockets.back().string() << " is in use by another session\n";
    }
    return nullptr;
}

void end_started_display(pid_t started) {
    if (started > 0) {
        ::kill(started, SIGTERM);
        if (!wait_for_exit_within(started, end_limit)) {
            ::kill(started, SIGKILL);
            wait_for_exit(started);
        }
    }
}

SessionDisplay::~SessionDisplay() {
    end_started_display(started_);
}

}  // namespace numerix
