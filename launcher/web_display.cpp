#include "web_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>

#include "platform/process.h"
#include "platform/system.h"

namespace numerix {

namespace {

// How long the display may take to say where browsers find it.
constexpr auto start_limit = std::chrono::seconds{10};

}  // namespace

std::unique_ptr<WebDisplay> WebDisplay::start(const std::string& address) {
    const auto program = find_program("numerix-display");
    if (!program) {
        std::cerr << "numerix: numerix-display was found neither next to numerix nor on PATH\n";
        return nullptr;
    }
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        std::cerr << "numerix: cannot start numerix-display: " << std::strerror(errno) << "\n";
        return nullptr;
    }
    const StartedProcess child = start_process({.program = *program,
                                                .arguments = {"--headless", "--web", address},
                                                .ends_with_caller = true,
                                                .standard_streams = {-1, output[1], -1}});
    ::close(output[1]);
    std::unique_ptr<WebDisplay> display{new WebDisplay{child.pid, output[0]}};
    if (!child) {
        std::cerr << "numerix: cannot start numerix-display: " << child.failure << "\n";
        return nullptr;
    }
    const std::string url = display->first_line();
    if (url.empty()) {
        // numerix-display has said why on standard error (a busy port, a display already
        // running at its socket).
        std::cerr << "numerix: the display for browsers did not start\n";
        return nullptr;
    }
    std::cout << "numerix: play in a web browser at " << url << std::endl;
    return display;
}

WebDisplay::~WebDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        wait_for_exit(pid_);
    }
    ::close(output_);
}

// What the display prints once browsers can open it; empty when it ends or stays silent.
std::string WebDisplay::first_line() const {
    using Clock = std::chrono::steady_clock;
    const auto give_up = Clock::now() + start_limit;
    std::string line;
    while (line.empty() || line.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now());
        pollfd readable{output_, POLLIN, 0};
        char c = 0;
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0 ||
            ::read(output_, &c, 1) != 1) {
            return {};
        }
        line += c;
    }
    line.pop_back();
    return line;
}

}  // namespace numerix
