#pragma once
// The display in browsers, beside its window or alone: one more view of the same display. It
// shows the page and the pointer as the window does and feeds the browsers' mouse and keys to
// the same input calls, so no program can tell which views are open.
//
// The network runs on a thread of its own (web_server.h); everything here runs on the
// display's thread, in the view's turns between two of the server's (view.h). Every turn
// looks at the page: the programs say when they have drawn, which brings one.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "browser_input.h"
#include "display/view.h"
#include "web_server.h"

namespace numerix {

class WebView final : public View {
  public:
    // Listens as the options say with a fresh access key; empty with the reason when it cannot.
    static std::unique_ptr<WebView> open(const WebOptions& options, std::string& reason);
    ~WebView() override;
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // The address a person opens, with its key.
    std::string url() const { return server_->url(); }
    bool loopback() const { return server_->loopback(); }

    // Readable while browser input waits for take_input().
    int wake_fd() const override { return wake_fd_; }
    // An update falling due; nothing while none is.
    std::optional<Clock::time_point> next_turn() override;
    // The browsers' input, each browser a source of its own; a browser closing never ends
    // the display.
    bool take_input(DisplayServer& server) override;
    // Sends the page and pointer to the browsers once they changed and an update is due, and
    // tells them when another program comes to the front.
    void show(const DisplayServer& server) override;
    void play_tone(int frequency_hz, double duration_ticks) override;
    // Tells the browsers that the session is over, waiting a little for them to take it in.
    void say_goodbye() override;

  private:
    WebView();
    void receive(std::uint64_t browser, const BrowserInput& input);  // on the network's thread

    int wake_fd_ = -1;
    std::mutex input_lock_;
    std::vector<std::pair<std::uint64_t, BrowserInput>> input_;  // with the browser it came from

    std::optional<std::uint32_t> shown_generation_;
    PointerReport shown_pointer_;
    std::string shown_foreground_;
    Clock::time_point last_update_{};
    std::optional<Clock::time_point> update_due_;

    // Last: stopped first, so its thread no longer calls receive() while the rest goes.
    std::unique_ptr<WebServer> server_;
};

}  // namespace numerix
