#include "duel_displays.h"

#include <unistd.h>

#include <iostream>

#include "ipc/display_start.h"
#include "ipc/socket.h"
#include "platform/whole_number.h"
#include "session_display.h"

namespace numerix {

namespace {

// "[ADDR:]PORT" with the port one higher: player 2's browser view beside player 1's.
std::optional<std::string> next_port(const std::string& web) {
    const std::size_t colon = web.rfind(':');
    const std::string address = colon == std::string::npos ? "" : web.substr(0, colon + 1);
    const auto port =
        whole_number_in(colon == std::string::npos ? web : web.substr(colon + 1), 1, 65534);
    if (!port) {
        return std::nullopt;
    }
    return address + std::to_string(*port + 1);
}

}  // namespace

std::unique_ptr<DuelDisplays> DuelDisplays::open(const std::string& session,
                                                 const DuelDisplayOptions& options) {
    std::array<std::optional<std::string>, 2> web{options.web, next_port(options.web)};
    if (options.window_for_first) {
        web = {std::nullopt, options.web};
    } else if (!web[1]) {
        std::cerr << "numerix: a duel needs --web with a port from 1 to 65534, the next one being "
                     "player 2's, not "
                  << options.web << "\n";
        return nullptr;
    }
    std::unique_ptr<DuelDisplays> displays{new DuelDisplays};
    const std::string folder = display_socket_path().parent_path().string();
    for (std::size_t player = 0; player < 2; ++player) {
        displays->sockets_[player] =
            folder + "/duel-" + std::to_string(::getpid()) + "-" + std::to_string(player + 1);
        std::vector<std::string> arguments;
        if (web[player]) {
            arguments = {"--headless", "--web", *web[player]};
        }
        const LaunchedDisplay display = launch_display({.socket = displays->sockets_[player],
                                                        .arguments = arguments,
                                                        .ends_with_caller = true});
        if (!display) {
            std::cerr << display.messages << "numerix: " << display.failure << " (" << session
                      << ")\n";
            return nullptr;
        }
        displays->started_[player] = display.pid;
        std::cerr << display.messages;
        const std::vector<std::string> where =
            display.printed.empty() ? std::vector<std::string>{"the window on this desktop"}
                                    : display.printed;
        for (const std::string& address : where) {
            std::cout << "joueur " << player + 1 << " : " << address << "\n";
        }
        std::cout << "numerix: player " << player + 1 << "'s display is at "
                  << displays->sockets_[player] << " (NUMERIX_DISPLAY for numerix-ctl)"
                  << std::endl;
    }
    return displays;
}

const std::string& DuelDisplays::socket(int player) const {
    return sockets_.at(player == 0 ? 0 : 1);
}

DuelDisplays::~DuelDisplays() {
    for (const pid_t started : started_) {
        end_started_display(started);
    }
}

}  // namespace numerix
