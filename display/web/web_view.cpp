#include "web_view.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "access_key.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;

// At most one update a screen refresh.
constexpr auto frame_interval = std::chrono::microseconds{16'667};
// A change is sent this long after it is first seen, so that a redraw done in a few steps
// (hide the pointer, draw, show it) arrives as one update.
constexpr auto settle_time = 2ms;

}  // namespace

std::unique_ptr<WebView> WebView::open(const WebOptions& options, std::string& reason) {
    auto key = make_access_key(reason);
    if (!key) {
        return nullptr;
    }
    std::unique_ptr<WebView> view{new WebView};
    view->wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (view->wake_fd_ < 0) {
        reason = std::string{"cannot make a wake-up for the browser view: "} + std::strerror(errno);
        return nullptr;
    }
    view->server_ = WebServer::start(
        options, std::move(*key),
        [view = view.get()](std::uint64_t browser, const BrowserInput& input) {
            view->receive(browser, input);
        },
        reason);
    if (!view->server_) {
        return nullptr;
    }
    return view;
}

WebView::WebView() = default;

WebView::~WebView() {
    server_.reset();
    if (wake_fd_ >= 0) {
        ::close(wake_fd_);
    }
}

void WebView::receive(std::uint64_t browser, const BrowserInput& input) {
    {
        const std::lock_guard hold{input_lock_};
        // Only where the pointer ended up matters while the display is busy.
        if (!input_.empty() && std::holds_alternative<PointerMoved>(input) &&
            std::holds_alternative<PointerMoved>(input_.back().second)) {
            input_.back() = {browser, input};
        } else {
            input_.emplace_back(browser, input);
        }
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
}

bool WebView::take_input(DisplayServer& server) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(wake_fd_, &count, sizeof count);
    std::vector<std::pair<std::uint64_t, BrowserInput>> input;
    {
        const std::lock_guard hold{input_lock_};
        input.swap(input_);
    }
    for (const auto& [browser, item] : input) {
        const InputSource source{InputSource::Kind::browser, browser};
        std::visit(Overloaded{
                       [&](const PointerMoved& moved) { server.move_pointer(moved.position); },
                       [&](const ButtonChanged& change) {
                           server.move_pointer(change.position);
                           server.change_button(change.button, change.pressed, source);
                       },
                       [&](const KeyPressed& key) { server.press_pc_key(key.key, key.held); },
                       [](const OtherKey&) {},
                       [&](const BrowserGone&) { server.release_buttons_of(source); },
                   },
                   item);
    }
    return true;
}

void WebView::show(const DisplayServer& server) {
    // Programs come and go only in the server's turn, which every view's turn follows.
    if (std::string foreground = server.foreground_name(); foreground != shown_foreground_) {
        shown_foreground_ = foreground;
        server_->show_foreground(std::move(foreground));
    }
    const auto now = Clock::now();
    // Read before the page is copied: a change made meanwhile is seen at the next turn, which
    // the program's word that it drew brings.
    const std::uint32_t generation = server.page().generation.load(std::memory_order_acquire);
    const PointerReport pointer = server.pointer();
    if (generation != shown_generation_ || pointer != shown_pointer_) {
        if (!update_due_) {
            update_due_ = std::max(now + settle_time, last_update_ + frame_interval);
        }
    }
    if (update_due_ && now >= *update_due_) {
        server_->show(server.page(), pointer);
        shown_generation_ = generation;
        shown_pointer_ = pointer;
        last_update_ = now;
        update_due_.reset();
    }
}

std::optional<Clock::time_point> WebView::next_turn() {
    return update_due_;
}

void WebView::play_tone(int frequency_hz, double duration_ticks) {
    if (server_) {
        server_->play_tone(frequency_hz, duration_ticks);
    }
}

void WebView::say_goodbye() {
    server_.reset();  // its goodbye said to every browser, its thread ended
}

}  // namespace numerix
