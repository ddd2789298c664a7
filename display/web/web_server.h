#pragma once
// The network side of the browser view: an HTTP server on a thread of its own that hands out
// the page and its WebSocket to browsers that show the access key, sends them what changed on
// the page, and passes on what they do. Nothing else is served.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "browser_input.h"
#include "page_updates.h"

namespace numerix {

// "[ADDR:]PORT": ADDR is a numeric address (an IPv6 one in brackets), 127.0.0.1 unless given;
// PORT 0 takes any free port.
struct WebAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    bool operator==(const WebAddress&) const = default;
};
std::optional<WebAddress> parse_web_address(std::string_view text);

// Browsers shown the display at once; one more is refused (503) until one goes.
constexpr std::size_t max_browsers = 8;

struct WebOptions {
    WebAddress address;
    // At most this many browsers at once, and a page asked for beyond them is refused with a
    // message that says so; unset, max_browsers, and one more waits for a place.
    std::optional<std::size_t> browsers;
    // The Unix socket (handover_socket_path) of the display that serves the browsers showing
    // another key than this one's: their requests are handed over to it.
    std::filesystem::path peer;
    // Instead of listening at `address`, takes the requests that the display listening there
    // hands over at this Unix socket.
    std::filesystem::path behind;
};

class WebServer {
  public:
    // Called on the server's own thread for every input a browser sends, and with BrowserGone
    // once its connection has ended; `browser` tells the browsers apart.
    using InputSink = std::function<void(std::uint64_t browser, const BrowserInput&)>;

    // Listens at the options' address, or behind it; empty with the reason when it cannot.
    static std::unique_ptr<WebServer> start(const WebOptions& options, std::string key,
                                            InputSink sink, std::string& reason);
    // Closes every connection and stops the thread.
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // The address a person opens, with the key: "http://127.0.0.1:8080/?key=...".
    std::string url() const;
    // Whether only this machine can reach it.
    bool loopback() const;

    // From the display's thread: the page and the pointer as they are now (copied before it
    // returns), sent to the browsers as the rectangles that changed.
    void show(const PageMemory& page, const PointerReport& pointer);
    void play_tone(int frequency_hz, double duration_ticks);
    // The program in front now, for the browsers that are open and those to come.
    void show_foreground(std::string program_name);

    struct Parts;

  private:
    explicit WebServer(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace numerix
