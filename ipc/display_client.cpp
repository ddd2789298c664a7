#include "display_client.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

#include "greeting.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;

// How long mouse status waits for news when there is none. Any news ends the wait at once, so
// the hold only sets how often a polling loop with nothing to do wakes: every 2 ms while the
// person is at work, and once it has found nothing new for a second, not at all until news
// comes, so that a program left waiting costs what a process blocked in poll costs. A program
// that has said when its timed work falls due (wake_by) has nothing else to wake for: it waits
// for news until then, at once.
constexpr auto mouse_status_hold = 2ms;
constexpr auto quiet_before_waiting_for_news = 1s;
// A program that comes back to mouse status later than this has been busy meanwhile.
constexpr auto busy_gap = 10ms;
// poll_key looks at the socket at most this often: every drawing call asks for keys, and a
// key a millisecond late is still on time. The waits look whenever they wait.
constexpr auto key_check_interval = 1ms;

}  // namespace

std::unique_ptr<DisplayClient> DisplayClient::connect(std::string_view program_name,
                                                      const DisplayStarter& start_display,
                                                      std::string& reason) {
    const std::filesystem::path socket = display_socket_path();
    int fd = connect_to_display(socket);
    if (fd < 0 && (fd = start_display(socket, reason)) < 0) {
        return nullptr;
    }
    auto greeted =
        greet(fd, message::HelloProgram{.name = std::string{program_name}}, true, socket, reason);
    if (!greeted) {
        ::close(fd);
        return nullptr;
    }
    ::setenv("NUMERIX_DISPLAY", socket.c_str(), 1);
    return std::unique_ptr<DisplayClient>{
        new DisplayClient{fd, std::move(greeted->page), socket, greeted->pointer}};
}

DisplayClient::DisplayClient(int fd, SharedPage page, std::filesystem::path socket_path,
                             MouseState pointer)
    : fd_(fd),
      page_(std::move(page)),
      socket_path_(std::move(socket_path)),
      pointer_(pointer),
      generation_told_(page_.page().generation.load(std::memory_order_acquire)) {}

DisplayClient::~DisplayClient() {
    ::close(fd_);
}

void DisplayClient::send(const ProgramToDisplay::Message& message) {
    // A display that has gone is found out on the reading side, where its goodbye, if it said
    // one, is still to be read.
    if (!display_gone_) {
        send_message<ProgramToDisplay>(fd_, message);
    }
}

void DisplayClient::tell_drawn() {
    const std::uint32_t generation = page().generation.load(std::memory_order_acquire);
    if (generation != generation_told_) {
        send(message::Drawn{});
        generation_told_ = generation;
    }
}

bool DisplayClient::take_in(std::optional<Clock::duration> timeout) {
    if (!timeout || *timeout > Clock::duration::zero()) {
        tell_drawn();  // before the program waits: the display shows what it drew meanwhile
    }
    bool news = false;
    for (bool first = true; !display_gone_; first = false) {
        pollfd watched{fd_, POLLIN, 0};
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            first && timeout ? std::max(*timeout, Clock::duration::zero())
                                             : Clock::duration::zero())
                            .count();
        const timespec wait{static_cast<time_t>(ns / 1'000'000'000),
                            static_cast<long>(ns % 1'000'000'000)};
        const bool forever = first && !timeout;
        const int ready = ::ppoll(&watched, 1, forever ? nullptr : &wait, nullptr);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            last_take_in_ = Clock::now();  // nothing more was there at this moment
            break;
        }
        const auto message = receive_message<DisplayToProgram>(fd_);
        if (!message) {
            display_gone_ = true;
            break;
        }
        if (std::holds_alternative<message::Goodbye>(*message)) {
            display_gone_ = true;
            said_goodbye_ = true;
            break;
        }
        if (const auto* query = std::get_if<message::QuietQuery>(&*message)) {
            quiet_query_ = query->query;  // answered from mouse status, if it waits there
            continue;
        }
        news = true;
        // News taken in anywhere, in a delay's wait or a look for keys too, ends a quiet spell:
        // a program that reported quiet after it would be taken for idle while it acts on it.
        quiet_since_.reset();
        std::visit(Overloaded{
                       [&](const message::Key& key) {
                           news_taken_ = key.news;
                           keys_.push_back(key.key);
                       },
                       [&](const message::ButtonChange& change) {
                           news_taken_ = change.news;
                           button_changes_.push_back(change.pointer);
                           pointer_ = change.pointer;
                       },
                       [&](const message::PointerMove& move) {
                           news_taken_ = move.news;
                           pointer_.position = move.position;
                       },
                       [&](const message::PointerState& state) {
                           news_taken_ = state.news;
                           pointer_ = state.pointer;
                       },
                       [](const auto&) {},
                   },
                   *message);
    }
    return news;
}

void DisplayClient::hide_pointer() {
    send(message::HidePointer{});
}

void DisplayClient::show_pointer() {
    send(message::ShowPointer{});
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
    // Drawing, or other work, since the last call ends a quiet spell, unless it was the timed
    // work the program waits on (a clock redrawn each second): waiting on its clock, a program
    // is idle. News taken in meanwhile ends the spell all the same (take_in).
    const bool after_timed_work = std::exchange(woke_for_timed_work_, false);
    if (!after_timed_work &&
        (entry - last_return_ > busy_gap || generation != generation_at_return_)) {
        quiet_since_.reset();
    }
    const std::size_t keys_before = keys_.size();
    // A key handed to the program since its last reading is news it may still be acting on (a
    // trap handler that queued work for the polling loop): no wait then.
    const bool key_handed_over = std::exchange(key_handed_over_, false);
    std::optional<MouseState> news = next_news();
    const bool long_quiet = quiet_since_ && entry - *quiet_since_ > quiet_before_waiting_for_news;
    const std::optional<Clock::time_point> give_up =
        wake_by_ || long_quiet ? wake_by_ : std::optional{entry + mouse_status_hold};
    while (!news && !key_handed_over && keys_.size() == keys_before && !display_gone_ &&
           (!give_up || Clock::now() < *give_up)) {
        if (quiet_query_) {
            report_quiet(Clock::now(), generation);  // asked while it waits: it is quiet
        }
        take_in(give_up ? std::optional{*give_up - Clock::now()} : std::nullopt);
        news = next_news();
    }
    if (display_gone_) {
        throw DisplayGone{said_goodbye_};
    }
    const auto now = Clock::now();
    if (news || key_handed_over || keys_.size() != keys_before) {
        quiet_since_.reset();
    } else {
        report_quiet(now, generation);
    }
    if (wake_by_ && now >= *wake_by_) {
        wake_by_.reset();  // seen to: the program says when its next timed work falls due
        woke_for_timed_work_ = quiet_since_.has_value();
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
    send(message::Quiet{.quiet_ms = static_cast<std::int32_t>(quiet_ms.count()),
                        .news_taken = news_taken_,
                        .generation = generation,
                        .query = *quiet_query_});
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
    key_handed_over_ = true;
    return key;
}

void DisplayClient::start_tone(int frequency_hz, double duration_ticks) {
    send(message::Tone{.frequency_hz = frequency_hz, .duration_ticks = duration_ticks});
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
