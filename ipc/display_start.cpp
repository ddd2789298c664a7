#include "display_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <utility>

#include "platform/process.h"
#include "socket.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;

// How long a display may take to be ready: its window, its browser view.
constexpr auto display_start_limit = 10s;
// How long a display that closed its standard output without answering may take to end.
constexpr auto end_limit = 5s;
// A claim names its session in a line or two; anything longer is not ours.
constexpr std::size_t longest_session_name = 1024;

std::filesystem::path claim_path(const std::filesystem::path& socket) {
    return socket.string() + ".session";
}

// The whole file, at most `limit` bytes of it; empty when it cannot be read.
std::string read_at_most(int fd, std::size_t limit) {
    std::string text(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::pread(fd, text.data() + got, limit - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

std::string file_text(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string text = read_at_most(fd, 64 * 1024);
    ::close(fd);
    return text;
}

// The lines of what the display printed on standard output until it closed it, and whether it
// did so within the limit.
bool read_to_the_end(int fd, std::string& printed) {
    const auto give_up = std::chrono::steady_clock::now() + display_start_limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        std::array<char, 512> chunk{};
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return true;
        }
        printed.append(chunk.data(), static_cast<std::size_t>(n));
    }
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string without_line_end(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// The log, the pipe and /dev/null that become the display's standard streams.
struct LaunchStreams {
    int nothing = -1;
    int printed[2] = {-1, -1};
    int log = -1;

    ~LaunchStreams() {
        for (const int fd : {nothing, printed[0], printed[1], log}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
};

}  // namespace

std::filesystem::path display_log_path(const std::filesystem::path& socket) {
    return socket.string() + ".log";
}

LaunchedDisplay launch_display(const DisplayLaunch& how) {
    const auto program = find_program("numerix-display");
    if (!program) {
        return {.failure = "numerix-display was found neither next to this program nor on PATH"};
    }
    if (std::string unfit = prepare_socket_folder(how.socket); !unfit.empty()) {
        return {.failure = std::move(unfit)};
    }
    const std::filesystem::path log = display_log_path(how.socket);
    LaunchStreams streams;
    streams.nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // In the socket's folder, which is the user's alone: a log left there is the last display's.
    streams.log = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (streams.nothing < 0 || streams.log < 0 || ::pipe2(streams.printed, O_CLOEXEC) != 0) {
        return {.failure = "cannot set up the display's log " + log.string() + ": " +
                           std::strerror(errno)};
    }
    const StartedProcess started = start_process(
        {.program = *program,
         .arguments = how.arguments,
         .environment = environment_with(std::vector{"NUMERIX_DISPLAY=" + how.socket.string()}),
         .new_session = true,
         .ends_with_caller = how.ends_with_caller,
         .standard_streams = {streams.nothing, streams.printed[1], streams.log}});
    if (!started) {
        return {.failure = "cannot start numerix-display: " + started.failure};
    }
    ::close(std::exchange(streams.printed[1], -1));  // the end is the display's closing its own

    std::string printed;
    if (!read_to_the_end(streams.printed[0], printed)) {
        ::kill(started.pid, SIGKILL);
        wait_for_exit(started.pid);
        return {.failure =
                    "numerix-display was not ready within 10 seconds at " + how.socket.string()};
    }
    // Its standard output closes when it is ready, and as it ends: a display that ended has
    // closed its socket first.
    std::optional<int> ended = wait_for_exit_within(started.pid, 0ms);
    if (!ended && display_answers(how.socket)) {
        return {.pid = started.pid, .printed = lines_of(printed), .messages = file_text(log)};
    }
    if (!ended && !(ended = wait_for_exit_within(started.pid, end_limit))) {
        ::kill(started.pid, SIGKILL);
        wait_for_exit(started.pid);
    }
    std::string messages = file_text(log);
    std::string failure = messages.empty()
                              ? "numerix-display ended before it was ready"
                              : "numerix-display could not start (its message is above)";
    if (messages.empty() && ended && *ended >= 0 && WIFSIGNALED(*ended)) {
        failure += std::string{", killed by signal "} + strsignal(WTERMSIG(*ended));
    }
    return {.messages = std::move(messages), .failure = std::move(failure)};
}

std::variant<DisplayClaim, DisplayClaim::Refused> DisplayClaim::take(
    const std::filesystem::path& socket, std::string_view session) {
    if (std::string unfit = prepare_socket_folder(socket); !unfit.empty()) {
        return Refused{.failure = std::move(unfit)};
    }
    const auto file = claim_path(socket);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Refused{.failure = "cannot open " + file.string() + ": " + std::strerror(errno)};
    }
    // An open-file lock: it goes with the last descriptor of this opening, when the session
    // ends however it ends, and looking at it (holder) never takes it.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        const int error = errno;
        std::string name = read_at_most(fd, longest_session_name);
        ::close(fd);
        if (error != EAGAIN && error != EACCES) {
            return Refused{.failure = "cannot lock " + file.string() + ": " + std::strerror(error)};
        }
        // A session that has just taken it may not have written its name yet.
        return Refused{.holder = name.empty() ? "another session" : without_line_end(name)};
    }
    const std::string name = std::string{session} + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, name.data(), name.size(), 0) != static_cast<ssize_t>(name.size())) {
        const int error = errno;
        ::close(fd);
        return Refused{.failure = "cannot write " + file.string() + ": " + std::strerror(error)};
    }
    return DisplayClaim{fd};
}

std::optional<std::string> DisplayClaim::holder(const std::filesystem::path& socket) {
    const int fd = ::open(claim_path(socket).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    std::optional<std::string> name;
    if (::fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK) {
        name = without_line_end(read_at_most(fd, longest_session_name));
        if (name->empty()) {
            name = "another session";
        }
    }
    ::close(fd);
    return name;
}

DisplayClaim::DisplayClaim(DisplayClaim&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DisplayClaim& DisplayClaim::operator=(DisplayClaim&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DisplayClaim::~DisplayClaim() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace numerix
