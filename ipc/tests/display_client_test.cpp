// The program's side of the display, in process: how long mouse status waits when nothing
// happens, against a headless display, and what it tells of a quiet spell, against a display
// played by the test.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "ipc/display_client.h"
#include "testing/headless/headless.h"
#include "testing/temp_folder.h"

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

// The display's end of one program's connection, played by the test: it welcomes the program,
// then sends what the test gives and reads what the program answers.
class DisplayPlayedByTest {
  public:
    DisplayPlayedByTest() {
        std::string reason;
        listener_ = listen_for_clients(folder_ / "display", reason);
        EXPECT_GE(listener_, 0) << reason;
        ::setenv("NUMERIX_DISPLAY", (folder_ / "display").c_str(), 1);
    }
    ~DisplayPlayedByTest() {
        ::close(connection_);
        ::close(listener_);
        ::unsetenv("NUMERIX_DISPLAY");
    }
    DisplayPlayedByTest(const DisplayPlayedByTest&) = delete;
    DisplayPlayedByTest& operator=(const DisplayPlayedByTest&) = delete;

    std::unique_ptr<DisplayClient> connect() {
        auto program = std::async(std::launch::async, [] {
            const auto no_start = [](const std::filesystem::path&, std::string& why) {
                why = "no display to start";
                return -1;
            };
            std::string reason;
            return DisplayClient::connect("program", no_start, reason);
        });
        connection_ = ::accept(listener_, nullptr, nullptr);
        std::string reason;
        auto page = SharedPage::create(reason);
        EXPECT_TRUE(receive_message<ClientGreeting>(connection_) && page) << reason;
        if (page) {
            send_message<DisplayGreeting>(connection_, message::Welcome{}, page->fd());
        }
        return program.get();
    }
    void send(const DisplayToProgram::Message& message) {
        EXPECT_TRUE(send_message<DisplayToProgram>(connection_, message));
    }
    bool program_said_something() {
        return readable_within(connection_, std::chrono::milliseconds{0});
    }
    // Asks whether the program is quiet, as the display asks while numerix-ctl waits.
    void ask_quiet() { send(message::QuietQuery{++queries_}); }
    // The program answers from a reading that waits; one that the machine's load cut short
    // answers at the next.
    std::optional<message::Quiet> quiet_answer(DisplayClient& program) {
        do {
            program.mouse_status();
        } while (!program_said_something());
        const auto answer = receive_message<ProgramToDisplay>(connection_);
        const auto* quiet = answer ? std::get_if<message::Quiet>(&*answer) : nullptr;
        if (!quiet || quiet->query != queries_) {
            return std::nullopt;
        }
        return *quiet;
    }

  private:
    testing::TempFolder folder_;
    int listener_ = -1;
    int connection_ = -1;
    std::uint32_t queries_ = 0;
};

TEST(MouseStatus, news_taken_in_outside_mouse_status_ends_the_quiet_spell_it_reports) {
    DisplayPlayedByTest display;
    const auto program = display.connect();
    ASSERT_TRUE(program);
    program->mouse_status();  // the pointer as the welcome gave it: news
    // Readings with nothing new, until the program says it has been quiet a while.
    for (std::int32_t quiet_ms = 0; quiet_ms < 50;) {
        display.ask_quiet();
        const auto answer = display.quiet_answer(*program);
        ASSERT_TRUE(answer);
        quiet_ms = answer->quiet_ms;
    }
    // A key arrives while the program waits in a delay, which takes it in.
    const KeyPress key{key_flag::num_lock, scan_code::enter};
    display.send(message::Key{.news = 1, .key = key});
    program->wait_until(Clock::now() + std::chrono::seconds{5});
    const auto taken = Clock::now();

    display.ask_quiet();
    const auto answer = display.quiet_answer(*program);
    const auto since_taken =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - taken);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->news_taken, 1u);
    EXPECT_LE(answer->quiet_ms, since_taken.count()) << "quiet only since the key was taken in";
    EXPECT_EQ(program->poll_key(), key);
}

TEST(MouseStatus, the_reading_after_a_key_handed_to_the_program_does_not_wait_or_report_quiet) {
    DisplayPlayedByTest display;
    const auto program = display.connect();
    ASSERT_TRUE(program);
    program->mouse_status();
    const KeyPress key{key_flag::num_lock, scan_code::enter};
    display.send(message::Key{.news = 1, .key = key});
    std::optional<KeyPress> handed;
    while (!(handed = program->poll_key())) {
    }
    EXPECT_EQ(handed, key);
    // The program may still be acting on the key (a trap that queued work for its loop): with
    // its timed work still seconds off, this reading returns at once, and not as quiet.
    display.ask_quiet();
    program->wake_by(Clock::now() + std::chrono::seconds{5});
    program->mouse_status();
    EXPECT_FALSE(display.program_said_something());
    // Once its timed work is seen to, readings with nothing new answer again.
    program->wake_by(Clock::now());
    const auto answer = display.quiet_answer(*program);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->news_taken, 1u);
}

}  // namespace
}  // namespace numerix
