// The program's side of the display, in process against a headless display: how long mouse
// status waits when nothing happens.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ipc/display_client.h"
#include "testing/headless.h"

namespace numerix {
namespace {

using namespace std::chrono_literals;

// A program's polling loop on its own thread, on the test's headless display: it reads the
// mouse over and over, and says before each reading when its timed work falls due, if it has
// any.
class PollingLoop {
  public:
    PollingLoop(testing::HeadlessDisplay& display, std::optional<Clock::duration> timed_work)
        : display_(display), timed_work_(timed_work) {
        ::setenv("NUMERIX_DISPLAY", display.socket().c_str(), 1);
        const auto no_start = [](const std::filesystem::path&, std::string& why) {
            why = "the test's display is not running";
            return -1;
        };
        std::string reason;
        client_ = DisplayClient::connect("loop", no_start, reason);
        EXPECT_TRUE(client_) << reason;
        if (client_) {
            thread_ = std::thread{[this] { run(); }};
        }
    }
    // An idle loop no longer wakes by itself: a click ends its last wait.
    ~PollingLoop() {
        stop_ = true;
        if (thread_.joinable()) {
            (void)display_.click({0, 0});
            thread_.join();
        }
    }
    PollingLoop(const PollingLoop&) = delete;
    PollingLoop& operator=(const PollingLoop&) = delete;

    // How many readings it has made, and of them how many came back before the time it gave.
    int readings() const { return readings_; }
    int early() const { return early_; }
    bool saw_a_press() const { return saw_a_press_; }

  private:
    void run() {
        while (!stop_) {
            std::optional<Clock::time_point> due;
            if (timed_work_) {
                due = Clock::now() + *timed_work_;
                client_->wake_by(*due);
            }
            const MouseState mouse = client_->mouse_status();
            early_ += due && Clock::now() < *due && mouse.buttons == 0 ? 1 : 0;
            saw_a_press_ = saw_a_press_ || mouse.buttons != 0;
            ++readings_;
        }
    }

    testing::HeadlessDisplay& display_;
    std::optional<Clock::duration> timed_work_;
    std::unique_ptr<DisplayClient> client_;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> readings_ = 0;
    std::atomic<int> early_ = 0;
    std::atomic<bool> saw_a_press_ = false;
};

TEST(MouseStatus, a_loop_that_found_nothing_new_for_a_second_waits_for_news_and_wakes_at_once) {
    testing::HeadlessDisplay display;
    const PollingLoop loop{display, std::nullopt};
    // Quiet for longer than a second: from then on it waits for news.
    ASSERT_TRUE(display.wait_idle(1200ms));
    const int readings = loop.readings();
    ASSERT_TRUE(display.wait_idle(2500ms));  // quiet a second more
    EXPECT_EQ(loop.readings(), readings) << "an idle loop does not come back by itself";
    ASSERT_TRUE(display.click({5, 5}));
    ASSERT_TRUE(display.wait_idle());
    EXPECT_TRUE(loop.saw_a_press()) << "news ends the wait";
}

TEST(MouseStatus, a_program_with_timed_work_is_woken_when_it_falls_due_and_not_before) {
    testing::HeadlessDisplay display;
    const PollingLoop loop{display, 100ms};
    // Quiet for longer than a second: from then on it waits for news or for its timed work.
    ASSERT_TRUE(display.wait_idle(1200ms));
    const int readings = loop.readings();
    const int early = loop.early();
    ASSERT_TRUE(display.wait_idle(2500ms));  // quiet a second more
    EXPECT_GT(loop.readings(), readings) << "woken for its timed work";
    EXPECT_EQ(loop.early(), early) << "with nothing new, never before the time it gave";
}

}  // namespace
}  // namespace numerix
