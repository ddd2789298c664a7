// numerix-display: the screen, pointer, keyboard and speaker that the suite's programs share.
//
//   numerix-display [--headless] [--scale N]
//
// Listens at $NUMERIX_DISPLAY (else $XDG_RUNTIME_DIR/numerix/display, else
// /tmp/numerix-<uid>/display) until its window is closed or `numerix-ctl quit`.

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "server.h"
#include "window.h"

namespace {

using namespace numerix;
using namespace std::chrono_literals;

volatile std::sig_atomic_t stop_signal = 0;

struct Options {
    bool headless = false;
    std::optional<int> scale;
};

std::optional<Options> parse(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--headless") {
            options.headless = true;
        } else if (arguments[i] == "--scale" && i + 1 < arguments.size()) {
            try {
                options.scale = std::stoi(arguments[++i]);
            } catch (const std::exception&) {
                return std::nullopt;
            }
            if (*options.scale < 1) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse({argv + 1, argv + argc});
    if (!options) {
        std::cerr << "usage: numerix-display [--headless] [--scale N]\n";
        return 1;
    }
    std::signal(SIGTERM, [](int) { stop_signal = 1; });
    std::signal(SIGINT, [](int) { stop_signal = 1; });
    std::signal(SIGHUP, [](int) { stop_signal = 1; });

    std::unique_ptr<Window> window;
    if (!options->headless) {
        std::string reason;
        window = Window::open(options->scale, reason);
        if (!window) {
            std::cerr << "numerix-display: cannot open a window: " << reason << "\n"
                      << "To run without a window, start `numerix-display --headless &` first "
                         "(the programs then use it).\n";
            return 1;
        }
    }
    std::string reason;
    const auto server = DisplayServer::open(display_socket_path(), reason);
    if (!server) {
        std::cerr << "numerix-display: " << reason << "\n";
        return 1;
    }
    if (window) {
        server->on_tone = [&](int frequency_hz, double duration_ticks) {
            window->play_tone(frequency_hz, duration_ticks);
        };
    }
    while (!server->quit_requested() && !stop_signal) {
        if (window) {
            if (!window->handle_events(*server)) {
                break;  // the window was closed
            }
            // Input is read and the page checked about 60 times a second.
            server->run_once(Clock::now() + 16ms);
            window->present(*server);
        } else {
            // The bound only lets a signal that slips in before the wait end it in time.
            server->run_once(Clock::now() + 250ms);
        }
    }
    return 0;
}
