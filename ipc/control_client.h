#pragma once
// numerix-ctl's side of the display: the verbs as calls. A control connection is not a
// program: it neither resets the pointer counter nor takes the keys. Every call either does its
// work or returns the reason it could not.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/device.h"
#include "protocol.h"
#include "socket.h"

namespace numerix {

// Nothing, or what went wrong ("no display answers at ...", "no program is connected ...").
using ControlError = std::optional<std::string>;

class ControlClient {
  public:
    // Connects to the display at `socket`; empty with the reason when none answers.
    static std::optional<ControlClient> connect(const std::filesystem::path& socket,
                                                std::string& reason);

    ControlClient(ControlClient&& other) noexcept;
    ControlClient& operator=(ControlClient&&) = delete;
    ControlClient(const ControlClient&) = delete;
    ~ControlClient();

    ControlError move(Point position);
    ControlError press(std::uint16_t button);
    ControlError release(std::uint16_t button);
    // Moves there, presses and releases: the program sees both changes, however fast.
    ControlError click(Point position, std::uint16_t button = mouse_button::left);
    // Presses a key of the display's emulated keyboard: a lock key toggles its lock, any other
    // key reaches the foreground program with the flags the keyboard gives it.
    ControlError key(PcKey key);
    // Sends a key press with exactly these flags to the foreground program.
    ControlError key(KeyPress key);
    // Returns once the foreground program has been waiting in mouse status, with nothing new
    // for it (no button change, move, key or drawing), for `quiet`; fails after `timeout`.
    // With no program connected it fails at once, unless one is on its way: a program just
    // started, or the next of a session.
    enum class NoProgram { fail, wait_for_one };
    ControlError wait_idle(std::chrono::milliseconds quiet = std::chrono::milliseconds{50},
                           std::chrono::milliseconds timeout = std::chrono::milliseconds{10000},
                           NoProgram no_program = NoProgram::fail);
    ControlError quit();

    // The page as it is now (live: it changes while programs draw).
    const PageMemory& page() const { return page_->page(); }
    std::optional<PointerReport> pointer(std::string& reason);
    // One "<hz> Hz <ticks> ticks" line per tone since the display started, oldest first.
    std::optional<std::string> tone_log(std::string& reason);
    // One "<pid> <name>[ foreground]" line per connected program.
    std::optional<std::string> client_list(std::string& reason);

  private:
    ControlClient(int fd, SharedPage page) : fd_(fd), page_(std::move(page)) {}
    // The display's answer to `message`, or empty with the reason; a reply that reports a
    // failure gives its text as the reason.
    template <typename Answer>
    std::optional<Answer> request(const ControlToDisplay::Message& message, std::string& reason);
    // For requests answered with a reply: nothing or the reason; the reply's text.
    ControlError simple(const ControlToDisplay::Message& message);
    std::optional<std::string> text(const ControlToDisplay::Message& message, std::string& reason);

    int fd_ = -1;
    std::optional<SharedPage> page_;
};

}  // namespace numerix
