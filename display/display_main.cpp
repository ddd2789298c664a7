// numerix-display: the screen, pointer, keyboard and speaker that the suite's programs share.
//
//   numerix-display [--headless] [--scale N] [--web [ADDR:]PORT [--browsers N]
//                   [--web-peer SOCKET | --web-behind]]
//
// Listens at $NUMERIX_DISPLAY (else $XDG_RUNTIME_DIR/numerix/display, else
// /tmp/numerix-<uid>/display) until its window is closed or `numerix-ctl quit`. With --web it
// also shows itself to browsers, and prints the address to open, with its key, on a line of
// its own (one for each of this machine's addresses when it listens on every address). Once it
// is ready it has printed all it prints on standard output, and closes it.
//
// Two displays can share one port, each with its own key: the one that listens there
// (--web-peer) hands each request with another key to the one behind it (--web-behind), which
// answers it as if it had accepted it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "command_line/command_line.h"
#include "ipc/socket.h"
#include "platform/whole_number.h"
#include "server.h"
#include "web/handover.h"
#include "web/web_view.h"
#include "window/window.h"

namespace {

using namespace numerix;

volatile std::sig_atomic_t stop_signal = 0;

constexpr CommandLine command{
    "numerix-display",
    "usage: numerix-display [--headless] [--scale N] [--web [ADDR:]PORT [--browsers N]\n"
    "                       [--web-peer SOCKET | --web-behind]]\n"
    "\n"
    "The screen, pointer, keyboard and speaker that the NUMERIX programs share, in a window\n"
    "titled NUMERIX. A program that finds no display starts one itself, and it lives until its\n"
    "window is closed or `numerix-ctl quit`; the one a session (numerix) starts ends with the\n"
    "session. A display so started writes its messages to a log beside its socket.\n"
    "\n"
    "  --headless  no window and no sound (tones are logged): for scripts and tests, driven\n"
    "              with numerix-ctl\n"
    "  --scale N   each page pixel as N x N pixels of the desktop (default: the largest whole\n"
    "              factor that fits)\n"
    "  --web [ADDR:]PORT  also show the display to web browsers, at ADDR (default 127.0.0.1);\n"
    "              prints the address to open, with its access key (for 0.0.0.0 or [::],\n"
    "              every address, one for each of this machine's addresses)\n"
    "  --browsers N  at most N browsers (1 to 8) at once; one more is refused with a message\n"
    "              (default: 8, and one more waits for a place)\n"
    "  --web-peer SOCKET  hands the requests that show another key to the display at SOCKET,\n"
    "              started with --web-behind, which answers them: two displays on one port\n"
    "  --web-behind  listens at no port: serves the requests that the display listening at\n"
    "              the --web address hands it (that display's --web-peer is this one's socket)\n"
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
    std::optional<WebOptions> web;
};

// What --browsers, --web-peer and --web-behind ask of the browser view, or the mistake.
std::string browser_view_mistake(const Options& options, const WebOptions& asked, bool behind) {
    const bool asked_more = asked.browsers || !asked.peer.empty() || behind;
    if (!options.web) {
        return asked_more ? "--browsers, --web-peer and --web-behind go with --web" : "";
    }
    if (!asked.peer.empty() && behind) {
        // Two displays each behind the other would pass a stranger's request to and fro.
        return "--web-peer and --web-behind cannot go together";
    }
    if (behind && asked.address.port == 0) {
        return "--web-behind needs the port of the display it is behind";
    }
    return "";
}

// The options, or the exit status of a mistake once it is reported.
std::variant<Options, int> parse(const std::vector<std::string>& arguments) {
    Options options;
    WebOptions asked;
    bool behind = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--headless") {
            options.headless = true;
        } else if (arguments[i] == "--scale") {
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
            const auto scale = whole_number_in(value, 1, std::numeric_limits<int>::max());
            if (!scale) {
                return command.mistake("--scale needs a whole number of at least 1");
            }
            options.scale = *scale;
        } else if (arguments[i] == "--web") {
            const auto address = parse_web_address(i + 1 < arguments.size() ? arguments[++i] : "");
            if (!address) {
                return command.mistake("--web needs [ADDR:]PORT, ADDR a numeric address");
            }
            asked.address = *address;
            options.web.emplace();  // the whole of it once every option is read
        } else if (arguments[i] == "--browsers") {
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
            const auto browsers = whole_number_in(value, 1, static_cast<int>(max_browsers));
            if (!browsers) {
                return command.mistake("--browsers needs a whole number from 1 to 8");
            }
            asked.browsers = static_cast<std::size_t>(*browsers);
        } else if (arguments[i] == "--web-peer") {
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
            if (value.empty()) {
                return command.mistake("--web-peer needs the socket of the other display");
            }
            asked.peer = handover_socket_path(value);
        } else if (arguments[i] == "--web-behind") {
            behind = true;
        } else if (is_option(arguments[i])) {
            return command.unknown_option(arguments[i]);
        } else {
            std::string what{"takes only options, not "};
            what += arguments[i];
            return command.mistake(what);
        }
    }
    if (const std::string mistake = browser_view_mistake(options, asked, behind);
        !mistake.empty()) {
        return command.mistake(mistake);
    }
    if (options.web) {
        options.web = asked;
        if (behind) {
            options.web->behind = handover_socket_path(display_socket_path());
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

// The address of each of this machine's network interfaces that a browser elsewhere can
// reach: up, not loopback, and for IPv6 not link-local (which needs a zone no address bar
// takes). IPv4 only unless `with_ipv6`.
std::vector<std::string> reachable_addresses(bool with_ipv6) {
    std::vector<std::string> found;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return found;
    }
    for (const ifaddrs* each = interfaces; each != nullptr; each = each->ifa_next) {
        const sockaddr* address = each->ifa_addr;
        if (!address || !(each->ifa_flags & IFF_UP) || (each->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (address->sa_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
            ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        } else if (address->sa_family == AF_INET6 && with_ipv6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
            if (IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) || IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) {
                continue;
            }
            ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            found.push_back(std::string{"["} + text + "]");
            continue;
        } else {
            continue;
        }
        found.emplace_back(text);
    }
    ::freeifaddrs(interfaces);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The addresses a person opens for the browser view at `url` ("http://HOST:PORT/?key=..."): the
// url itself, or for a view listening on every address (0.0.0.0, [::]), one for each address
// of this machine, since no other device can open 0.0.0.0. This machine's own when it has no
// other.
std::vector<std::string> urls_to_open(const std::string& url) {
    const std::string scheme = "http://";
    const std::size_t port = url.rfind(':', url.find("/?"));
    std::string host = url.substr(scheme.size(), port - scheme.size());
    const bool ipv6 = host.starts_with('[');
    const std::string bare = ipv6 ? host.substr(1, host.size() - 2) : host;
    in6_addr numeric{};
    const bool every_address =
        ::inet_pton(ipv6 ? AF_INET6 : AF_INET, bare.c_str(), &numeric) == 1 &&
        std::all_of(reinterpret_cast<const unsigned char*>(&numeric),
                    reinterpret_cast<const unsigned char*>(&numeric) + (ipv6 ? 16 : 4),
                    [](unsigned char byte) { return byte == 0; });
    if (!every_address) {
        return {url};
    }
    std::vector<std::string> hosts = reachable_addresses(ipv6);
    if (hosts.empty()) {
        hosts.emplace_back(ipv6 ? "[::1]" : "127.0.0.1");
    }
    std::vector<std::string> urls;
    for (const std::string& each : hosts) {
        urls.push_back(scheme + each + url.substr(port));
    }
    return urls;
}

// Everything the display prints on standard output is printed once it is ready; closing it
// then tells a program that started the display, reading it through a pipe, that it is.
void say_ready() {
    std::cout.flush();
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, STDOUT_FILENO);
        ::close(nothing);
    }
}

// The signals that end the display are let in only while it waits, so one that comes just
// before the wait still ends it: an idle display need not wake to look. Returns the mask to
// wait with.
sigset_t catch_ending_signals() {
    std::signal(SIGTERM, [](int) { stop_signal = 1; });
    std::signal(SIGINT, [](int) { stop_signal = 1; });
    std::signal(SIGHUP, [](int) { stop_signal = 1; });
    // Whoever reads its messages may go first; the display carries on all the same.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t ending{};
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&ending, signal);
    }
    sigset_t while_waiting{};
    ::pthread_sigmask(SIG_BLOCK, &ending, &while_waiting);
    return while_waiting;
}

std::unique_ptr<View> open_window(const Options& options) {
    std::string reason;
    auto window = Window::open(options.scale, shot_folder(), reason);
    if (!window) {
        std::cerr << "numerix-display: cannot open a window: " << reason << "\n"
                  << "To play without a desktop, run `numerix --web PORT` and open the "
                     "address it prints in a web browser.\n";
    }
    return window;
}

// Opens the browser view and prints the addresses to open.
std::unique_ptr<View> open_web_view(const WebOptions& options) {
    std::string reason;
    auto web = WebView::open(options, reason);
    if (!web) {
        std::cerr << "numerix-display: " << reason << "\n";
        return nullptr;
    }
    for (const std::string& url : urls_to_open(web->url())) {
        std::cout << url << "\n";
    }
    if (!web->loopback()) {
        std::cerr << "numerix-display: the browser view can be reached from other machines: "
                     "anyone with its address and key can play\n";
    }
    return web;
}

// The views the options ask for (none when headless), or empty once a view that could not
// open has said why.
std::optional<std::vector<std::unique_ptr<View>>> open_views(const Options& options) {
    std::vector<std::unique_ptr<View>> views;
    if (!options.headless) {
        views.push_back(open_window(options));
        if (!views.back()) {
            return std::nullopt;
        }
    }
    if (options.web) {
        views.push_back(open_web_view(*options.web));
        if (!views.back()) {
            return std::nullopt;
        }
    }
    return views;
}

// The display sleeps until a program says something (that it drew, say), a view has news (the
// desktop for the window, a browser's input), or a view's timed work falls due; then each view
// takes its turn. Returns when the display is to close.
void serve(DisplayServer& server, const std::vector<std::unique_ptr<View>>& views,
           const sigset_t& signals_while_waiting) {
    std::vector<int> views_wake_on;
    for (const auto& view : views) {
        if (view->wake_fd() >= 0) {
            views_wake_on.push_back(view->wake_fd());
        }
    }
    while (!server.quit_requested() && !stop_signal) {
        std::optional<Clock::time_point> wake_by;
        for (const auto& view : views) {
            if (const auto turn = view->next_turn()) {
                wake_by = std::min(wake_by.value_or(*turn), *turn);
            }
        }
        server.run_once(wake_by, views_wake_on, &signals_while_waiting);
        for (const auto& view : views) {
            if (!view->take_input(server)) {
                return;  // the window was closed
            }
            view->show(server);
        }
    }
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
    const sigset_t signals_while_waiting = catch_ending_signals();
    // The socket first: a second display says at once that one is running, before the window
    // or the sound device has anything to say.
    std::string reason;
    const auto server = DisplayServer::open(display_socket_path(), reason);
    if (!server) {
        std::cerr << "numerix-display: " << reason << "\n";
        return 1;
    }
    const auto views = open_views(std::get<Options>(parsed));
    if (!views) {
        return 1;
    }
    say_ready();
    server->on_tone = [&](int frequency_hz, double duration_ticks) {
        for (const auto& view : *views) {
            view->play_tone(frequency_hz, duration_ticks);
        }
    };
    serve(*server, *views, signals_while_waiting);
    for (const auto& view : *views) {
        view->say_goodbye();
    }
    return 0;
}
