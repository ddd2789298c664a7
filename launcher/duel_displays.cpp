/*
 * Opens the two displays of a duel and tells the players where to find them. Both sockets are
 * claimed first, then the displays are started one after the other, because the second may need
 * the port the first one took. Addresses are printed only once both are up, and a failure at any
 * step returns nothing.
 */
#include "duel_displays.h"

#include <iostream>
#include <vector>

namespace numerix {

namespace {

// The port of an address a display printed, "http://HOST:PORT/?key=...".
std::string port_of(const std::string& url) {
    const std::size_t path = url.find("/?");
    const std::size_t colon = url.rfind(':', path);
    return url.substr(colon + 1, path - colon - 1);
}

// "[ADDR:]PORT" with another port.
std::string with_port(const std::string& web, const std::string& port) {
    // The last colon is the one before the port, so "[::1]:0" with 8080 gives "[::1]:8080".
    // Without a colon the text is a port alone and is replaced whole.
    const std::size_t colon = web.rfind(':');
    return colon == std::string::npos ? port : web.substr(0, colon + 1) + port;
}

void print_addresses(int player, const std::vector<std::string>& urls) {
    for (const std::string& url : urls) {
        std::cout << "joueur " << player << " : " << url << "\n";
    }
}

}  // namespace

std::unique_ptr<DuelDisplays> DuelDisplays::open(const std::string& session,
                                                 const DuelDisplayOptions& options) {
    auto first_claim = claim_free_socket(session, first_browser_socket());
    if (!first_claim) {
        return nullptr;
    }
    // Claimed before the first display starts, since that display's options may name this socket;
    // the first claim is still held during the search.
    auto second_claim = claim_free_socket(session, first_browser_socket());
    if (!second_claim) {
        return nullptr;
    }
    const std::string browsers = std::to_string(options.browsers_per_key);
    std::vector<std::string> second_options{"--headless", "--web", options.web, "--browsers",
                                            browsers};
    std::vector<std::string> first_options;
    // In a browser, player 1's display takes the same options as player 2's, plus the peer's
    // socket. In a window it takes none.
    if (!options.window_for_first) {
        first_options = second_options;
        first_options.insert(first_options.end(), {"--web-peer", second_claim->second.string()});
    }
    const LaunchedDisplay first = start_session_display(first_claim->second, first_options);
    if (!first) {
        return nullptr;
    }
    // Ended as this returns, should the second not start.
    ClaimedDisplay first_display{std::move(first_claim->first), first_claim->second, first.pid};
    if (!options.window_for_first) {
        if (first.printed.empty()) {
            std::cerr << "numerix: player 1's display gave no address for browsers\n";
            return nullptr;
        }
        // Behind the first, on the port it took.
        second_options[2] = with_port(options.web, port_of(first.printed.front()));
        second_options.emplace_back("--web-behind");
    }
    const LaunchedDisplay second = start_session_display(second_claim->second, second_options);
    if (!second) {
        return nullptr;
    }
    ClaimedDisplay second_display{std::move(second_claim->first), second_claim->second, second.pid};
    if (options.window_for_first) {
        std::cout << "numerix: player 1 plays in the window on this desktop\n";
    } else {
        print_addresses(1, first.printed);
    }
    print_addresses(2, second.printed);
    // Flushed before the displays' messages go to standard error, so the addresses come first when
    // both streams share a terminal.
    std::cout.flush();
    std::cerr << first.messages << second.messages;
    const ClaimedDisplay* displays[] = {&first_display, &second_display};
    for (int player = 1; player <= 2; ++player) {
        std::cout << "numerix: player " << player << "'s display is at "
                  << displays[player - 1]->socket().string()
                  << " (NUMERIX_DISPLAY for numerix-ctl)\n";
    }
    std::cout << "numerix: the displays' messages go to "
              << display_log_path(first_display.socket()).string() << " and "
              << display_log_path(second_display.socket()).string() << std::endl;
    return std::unique_ptr<DuelDisplays>{
        new DuelDisplays{std::move(first_display), std::move(second_display)}};
}

DuelDisplays::DuelDisplays(ClaimedDisplay first, ClaimedDisplay second)
    : first_(std::move(first)),
      second_(std::move(second)),
      sockets_{first_.socket().string(), second_.socket().string()} {}

const std::string& DuelDisplays::socket(int player) const {
    // at() throws for a player other than 0 or 1; a negative number becomes a huge index and
    // throws too.
    return sockets_.at(static_cast<std::size_t>(player));
}

DuelDisplays::~DuelDisplays() = default;

}  // namespace numerix
