#include "display_client.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "process.h"
#include "system.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;

// How long a display that was just started may take before it answers.
constexpr auto display_start_limit = 10s;
// How long mouse status waits for news when there is none. Any news ends the wait at once, so
// the hold only sets how often an idle polling loop wakes: about 2 ms while the person is at
// work, and after a quiet second a little longer, so that a program left waiting costs well
// under 1% of a core even where each wake-up is dear.
constexpr auto mouse_status_hold = 2ms;
constexpr auto quiet_mouse_status_hold = 8ms;
constexpr auto quiet_before_longer_hold = 1s;
// A program that comes back to mouse status later than this has been busy meanwhile.
constexpr auto busy_gap = 10ms;
// poll_key looks at the socket at most this often: every drawing call asks for keys, and a
// key a millisecond late is still on time. The waits look whenever they wait.
constexpr auto key_check_interval = 1ms;

// Starts numerix-display for `socket` and waits until it answers: the connected socket, or -1
// with the reason.
int start_display(const std::filesystem::path& socket, std::string& reason) {
    const auto program = find_program("numerix-display");
    if (!program) {
        reason = "no display answers at " + socket.string() +
                 " and numerix-display was found neither next to this program nor on PATH";
        return -1;
    }
    if (reason = prepare_socket_folder(socket); !reason.empty()) {
        return -1;
    }
    // Its own session: the display outlives this program and a Ctrl+C meant for it.
    const StartedProcess started = start_process({.program = *program, .new_session = true});
    if (!started) {
        reason = "cannot start numerix-display: " + started.failure;
        return -1;
    }
    const pid_t child = started.pid;
    const auto give_up = Clock::now() + display_start_limit;
    while (Clock::now() < give_up) {
        if (const int fd = connect_to_display(socket); fd >= 0) {
            return fd;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            // A second display that lost the race to another one ends at once; use the winner.
            if (const int fd = connect_to_display(socket); fd >= 0) {
                return fd;
            }
            reason = "numerix-display could not start (its message is above)";
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    reason = "numerix-display did not answer at " + socket.string();
    return -1;
}

}  // namespace

std::unique_ptr<DisplayClient> DisplayClient::connect(std::string_view program_name,
                                                      std::string& reason) {
    const std::filesystem::path socket = display_socket_path();
    int fd = connect_to_display(socket);
    if (fd < 0 && (fd = start_display(socket, reason)) < 0) {
        return nullptr;
    }
    Message hello = make_message(MessageKind::hello_program);
    hello.text = program_name;
    int page_fd = -1;
    std::optional<Message> welcome;
    if (send_message(fd, hello)) {
        welcome = receive_message(fd, &page_fd);
    }
    auto page = welcome && welcome->kind == MessageKind::welcome ? SharedPage::map(page_fd, true)
                                                                 : std::nullopt;
    if (!page) {
        ::close(fd);
        reason = "the display at " + socket.string() + " refused this program";
        return nullptr;
    }
    ::setenv("NUMERIX_DISPLAY", socket.c_str(), 1);
    const MouseState pointer{static_cast<std::uint16_t>(welcome->a), {welcome->b, welcome->c}};
    return std::unique_ptr<DisplayClient>{new DisplayClient{fd, std::move(*page), socket, pointer}};
}

DisplayClient::DisplayClient(int fd, SharedPage page, std::filesystem::path socket_path,
                             MouseState pointer)
    : fd_(fd), page_(std::move(page)), socket_path_(std::move(socket_path)), pointer_(pointer) {}

DisplayClient::~DisplayClient() {
    ::close(fd_);
}

void DisplayClient::send(const Message& message) {
    if (!display_gone_ && !send_message(fd_, message)) {
        display_gone_ = true;
    }
}

bool DisplayClient::take_in(Clock::duration timeout) {
    bool news = false;
    for (bool first = true; !display_gone_; first = false) {
        pollfd watched{fd_, POLLIN, 0};
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(
                first ? std::max(timeout, Clock::duration::zero()) : Clock::duration::zero())
                .count();
        const timespec wait{static_cast<time_t>(ns / 1'000'000'000),
                            static_cast<long>(ns % 1'000'000'000)};
        const int ready = ::ppoll(&watched, 1, &wait, nullptr);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            last_take_in_ = Clock::now();  // nothing more was there at this moment
            break;
        }
        const auto message = receive_message(fd_);
        if (!message) {
            display_gone_ = true;
            break;
        }
        if (message->kind == MessageKind::quiet_query) {
            quiet_query_ = message->a;  // answered from mouse status, if it waits there
            continue;
        }
        news = true;
        news_taken_ = static_cast<std::uint32_t>(message->d);
        const auto buttons = static_cast<std::uint16_t>(message->a);
        const Point position{message->b, message->c};
        switch (message->kind) {
            case MessageKind::key:
                keys_.push_back(
                    {static_cast<std::uint8_t>(message->a), static_cast<std::uint8_t>(message->b)});
                break;
            case MessageKind::button_change:
                button_changes_.push_back({buttons, position});
                pointer_ = {buttons, position};
                break;
            case MessageKind::pointer_move:
                pointer_.position = position;
                break;
            case MessageKind::mouse_state:
                pointer_ = {buttons, position};
                break;
            default:
                break;
        }
    }
    return news;
}

void DisplayClient::hide_pointer() {
    send(make_message(MessageKind::hide_pointer));
}

void DisplayClient::show_pointer() {
    send(make_message(MessageKind::show_pointer));
}

std::optional<MouseState> DisplayClient::next_news() {
    if (!button_changes_.empty()) {
        const MouseState change = button_changes_.front();
        button_changes_.pop_front();
        return change;
    }
    if (last_reported_ != pointer_) {
        return pointer_;
    }
    return std::nullopt;
}

MouseState DisplayClient::mouse_status() {
    const auto entry = Clock::now();
    const std::uint32_t generation = page().generation.load(std::memory_order_acquire);
    // Drawing, or other work, since the last call ends a quiet spell.
    if (entry - last_return_ > busy_gap || generation != generation_at_return_) {
        quiet_since_.reset();
    }
    const std::size_t keys_before = keys_.size();
    std::optional<MouseState> news = next_news();
    const bool long_quiet = quiet_since_ && entry - *quiet_since_ > quiet_before_longer_hold;
    const auto give_up = entry + (long_quiet ? quiet_mouse_status_hold : mouse_status_hold);
    while (!news && keys_.size() == keys_before && !display_gone_ && Clock::now() < give_up) {
        take_in(give_up - Clock::now());
        news = next_news();
    }
    if (display_gone_) {
        // The person closed the window: the program ends as it would on its own way out.
        throw ProgramEnd{};
    }
    const auto now = Clock::now();
    if (news || keys_.size() != keys_before) {
        quiet_since_.reset();
    } else {
        report_quiet(now, generation);
    }
    last_reported_ = news.value_or(pointer_);
    last_return_ = now;
    generation_at_return_ = generation;
    return *last_reported_;
}

void DisplayClient::report_quiet(Clock::time_point now, std::uint32_t generation) {
    if (!quiet_since_) {
        quiet_since_ = now;
    }
    if (!quiet_query_) {
        return;
    }
    const auto quiet_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - *quiet_since_);
    send(make_message(MessageKind::quiet, static_cast<std::int32_t>(quiet_ms.count()),
                      static_cast<std::int32_t>(news_taken_), static_cast<std::int32_t>(generation),
                      *quiet_query_));
    quiet_query_.reset();
}

std::optional<KeyPress> DisplayClient::poll_key() {
    if (keys_.empty() && Clock::now() - last_take_in_ >= key_check_interval) {
        take_in(Clock::duration::zero());  // never waits
    }
    if (keys_.empty()) {
        return std::nullopt;
    }
    const KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
}

void DisplayClient::start_tone(int frequency_hz, double duration_ticks) {
    Message tone = make_message(MessageKind::tone, frequency_hz);
    tone.number = duration_ticks;
    send(tone);
}

void DisplayClient::wait_until(Clock::time_point deadline) {
    while (keys_.empty() && Clock::now() < deadline) {
        if (display_gone_) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        take_in(deadline - Clock::now());
    }
}

}  // namespace numerix
