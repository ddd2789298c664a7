// numerix-display: the screen, pointer, keyboard and speaker that the suite's programs share.
//
//   numerix-display [--headless] [--scale N] [--web [ADDR:]PORT]
//
// Listens at $NUMERIX_DISPLAY (else $XDG_RUNTIME_DIR/numerix/display, else
// /tmp/numerix-<uid>/display) until its window is closed or `numerix-ctl quit`. With --web it
// also shows itself to browsers, and prints the address to open, with its key, on a line of
// its own.

#include <pthread.h>
#include <charconv>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "command_line/command_line.h"
#include "server.h"
#include "web/web_view.h"
#include "window.h"

namespace {

using namespace numerix;
using namespace std::chrono_literals;

volatile std::sig_atomic_t stop_signal = 0;

constexpr CommandLine command{
    "numerix-display",
    "usage: numerix-display [--headless] [--scale N] [--web [ADDR:]PORT]\n"
    "\n"
    "The screen, pointer, keyboard and speaker that the NUMERIX programs share, in a window\n"
    "titled NUMERIX. A program that finds no display starts one itself; it lives until its\n"
    "window is closed or `numerix-ctl quit`.\n"
    "\n"
    "  --headless  no window and no sound (tones are logged): for scripts and tests, driven\n"
    "              with numerix-ctl\n"
    "  --scale N   each page pixel as N x N pixels of the desktop (default: the largest whole\n"
    "              factor that fits)\n"
    "  --web [ADDR:]PORT  also show the display to web browsers, at ADDR (default 127.0.0.1);\n"
    "              prints the address to open, with its access key\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "\n"
    "In the window, Alt+Enter toggles full screen and F12 saves the page as\n"
    "numerix-YYYYMMDD-HHMMSS.png in $NUMERIX_SHOT_FOLDER (numerix sets it to the folder it was\n"
    "started from), else in the current folder; the window title says where.\n"
    "\n"
    "The display listens at $NUMERIX_DISPLAY if set, else at $XDG_RUNTIME_DIR/numerix/display,\n"
    "else at /tmp/numerix-<uid>/display; set NUMERIX_DISPLAY to run a separate display.\n"};

struct Options {
    bool headless = false;
    std::optional<int> scale;
    std::optional<WebAddress> web;
};

// The options, or the exit status of a mistake once it is reported.
std::variant<Options, int> parse(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--headless") {
            options.headless = true;
        } else if (arguments[i] == "--scale") {
            int scale = 0;
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), scale);
            if (error != std::errc{} || end != value.data() + value.size() || scale < 1) {
                return command.mistake("--scale needs a whole number of at least 1");
            }
            options.scale = scale;
        } else if (arguments[i] == "--web") {
            options.web = parse_web_address(i + 1 < arguments.size() ? arguments[++i] : "");
            if (!options.web) {
                return command.mistake("--web needs [ADDR:]PORT, ADDR a numeric address");
            }
        } else if (is_option(arguments[i])) {
            return command.unknown_option(arguments[i]);
        } else {
            std::string what{"takes only options, not "};
            what += arguments[i];
            return command.mistake(what);
        }
    }
    return options;
}

// Where F12 saves: the folder numerix was started from, which it hands on, since the display is
// started by the first program that needs it, in the data folder.
std::filesystem::path shot_folder() {
    std::error_code error;
    if (const char* folder = std::getenv("NUMERIX_SHOT_FOLDER"); folder && *folder) {
        return std::filesystem::absolute(folder, error);
    }
    return std::filesystem::current_path(error);
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = arguments_of(argc, argv);
    if (const auto answered = command.standard_answer(arguments)) {
        return *answered;
    }
    const auto parsed = parse(arguments);
    if (const int* mistake_status = std::get_if<int>(&parsed)) {
        return *mistake_status;
    }
    const Options* options = &std::get<Options>(parsed);
    std::signal(SIGTERM, [](int) { stop_signal = 1; });
    std::signal(SIGINT, [](int) { stop_signal = 1; });
    std::signal(SIGHUP, [](int) { stop_signal = 1; });
    // The signals that end the display are let in only while it waits, so one that comes just
    // before the wait still ends it: an idle display need not wake to look.
    sigset_t ending{};
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&ending, signal);
    }
    sigset_t while_waiting{};
    ::pthread_sigmask(SIG_BLOCK, &ending, &while_waiting);

    std::unique_ptr<Window> window;
    if (!options->headless) {
        std::string reason;
        window = Window::open(options->scale, shot_folder(), reason);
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
    std::unique_ptr<WebView> web;
    if (options->web) {
        web = WebView::open(*options->web, reason);
        if (!web) {
            std::cerr << "numerix-display: " << reason << "\n";
            return 1;
        }
        std::cout << web->url() << std::endl;
        if (!web->loopback()) {
            std::cerr << "numerix-display: the browser view can be reached from other machines: "
                         "anyone with its address and key can play\n";
        }
    }
    server->on_tone = [&](int frequency_hz, double duration_ticks) {
        if (window) {
            window->play_tone(frequency_hz, duration_ticks);
        }
        if (web) {
            web->play_tone(frequency_hz, duration_ticks);
        }
    };
    if (window) {
        server->on_locks_changed = [&](const EmulatedKeyboard& keyboard) {
            window->show_locks(keyboard);
        };
    }
    while (!server->quit_requested() && !stop_signal) {
        if (window && !window->handle_events(*server)) {
            break;  // the window was closed
        }
        // With a window, input is read and the page checked about 60 times a second; without, the
        // display waits for its clients and browsers only.
        std::optional<Clock::time_point> wake_by;
        if (window) {
            wake_by = Clock::now() + 16ms;
        }
        if (const auto turn = web ? web->next_turn() : std::nullopt) {
            wake_by = std::min(wake_by.value_or(*turn), *turn);
        }
        server->run_once(wake_by, web ? web->wake_fd() : -1, &while_waiting);
        if (web) {
            web->serve(*server);
        }
        if (window) {
            window->present(*server);
        }
    }
    return 0;
}
