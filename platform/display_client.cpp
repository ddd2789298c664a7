#include "display_client.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "system.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;

// How long a display that was just started may take before it answers.
constexpr auto display_start_limit = 10s;

std::optional<std::filesystem::path> find_display_program() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && ::access((self.parent_path() / "numerix-display").c_str(), X_OK) == 0) {
        return self.parent_path() / "numerix-display";
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const std::filesystem::path folder{std::string{folders.substr(0, colon)}};
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
        if (!folder.empty() && ::access((folder / "numerix-display").c_str(), X_OK) == 0) {
            return folder / "numerix-display";
        }
    }
    return std::nullopt;
}

// Starts numerix-display for `socket` and waits until it answers: the connected socket, or -1
// with the reason.
int start_display(const std::filesystem::path& socket, std::string& reason) {
    const auto program = find_display_program();
    if (!program) {
        reason = "no display answers at " + socket.string() +
                 " and numerix-display was found neither next to this program nor on PATH";
        return -1;
    }
    if (reason = prepare_socket_folder(socket); !reason.empty()) {
        return -1;
    }
    const std::string file = program->string();
    std::string argv0 = "numerix-display";
    char* argv[] = {argv0.data(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        // Its own session: the display outlives this program and a Ctrl+C meant for it.
        ::setsid();
        ::execv(file.c_str(), argv);
        ::_exit(127);
    }
    if (child < 0) {
        reason = std::string{"cannot start numerix-display: "} + std::strerror(errno);
        return -1;
    }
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
    return std::unique_ptr<DisplayClient>{new DisplayClient{fd, std::move(*page), socket}};
}

DisplayClient::DisplayClient(int fd, SharedPage page, std::filesystem::path socket_path)
    : fd_(fd), page_(std::move(page)), socket_path_(std::move(socket_path)) {}

DisplayClient::~DisplayClient() {
    ::close(fd_);
}

void DisplayClient::send(const Message& message) {
    if (!display_gone_ && !send_message(fd_, message)) {
        display_gone_ = true;
    }
}

std::optional<Message> DisplayClient::take_in(std::optional<Clock::duration> timeout) {
    std::optional<Message> answer;
    for (bool first = true; !display_gone_; first = false) {
        pollfd watched{fd_, POLLIN, 0};
        timespec wait{};
        if (first && timeout) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::max(*timeout, Clock::duration::zero()))
                                .count();
            wait = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        }
        const int ready = ::ppoll(&watched, 1, first && !timeout ? nullptr : &wait, nullptr);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        auto message = receive_message(fd_);
        if (!message) {
            display_gone_ = true;
            break;
        }
        if (message->kind == MessageKind::key) {
            keys_.push_back(
                {static_cast<std::uint8_t>(message->a), static_cast<std::uint8_t>(message->b)});
        } else {
            answer = std::move(message);
            break;
        }
    }
    return answer;
}

void DisplayClient::hide_pointer() {
    send(make_message(MessageKind::hide_pointer));
}

void DisplayClient::show_pointer() {
    send(make_message(MessageKind::show_pointer));
}

MouseState DisplayClient::mouse_status() {
    send(make_message(MessageKind::mouse_status));
    while (!display_gone_) {
        if (auto answer = take_in(std::nullopt);
            answer && answer->kind == MessageKind::mouse_state) {
            return {static_cast<std::uint16_t>(answer->a), {answer->b, answer->c}};
        }
    }
    // The person closed the window: the program ends as it would on its own way out.
    throw ProgramEnd{};
}

std::optional<KeyPress> DisplayClient::poll_key() {
    if (keys_.empty()) {
        take_in(Clock::duration::zero());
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
