#pragma once
// Starting numerix-display for a socket, and the claim a session (numerix) holds on the display
// it runs its programs on.
//
// A display started here lets go of its starter's terminal: it runs in a session of its own,
// reads nothing, and writes its messages to the log beside its socket. Its standard output is a
// pipe to the starter, which it closes once it is ready (listening, its window open, its browser
// view listening, whose addresses it prints there first): the starter waits for that end, not
// for a guess.
//
// A session claims the display at a socket with "<socket>.session", locked while the session
// lives (released by the system however it ends) and naming the session, so that a second
// session never draws on the first one's screen, and a program of a session whose display has
// closed does not open a new one that the session would leave behind.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace numerix {

// "<socket>.log": the messages of a display that a program started.
std::filesystem::path display_log_path(const std::filesystem::path& socket);

struct DisplayLaunch {
    std::filesystem::path socket;
    std::vector<std::string> arguments{};  // numerix-display's options
    // Ends with the caller, however the caller ends; otherwise it outlives the caller.
    bool ends_with_caller = false;
};

struct LaunchedDisplay {
    pid_t pid = -1;
    // The lines it printed on standard output: the addresses of its browser view, if it has one.
    std::vector<std::string> printed{};
    // What it wrote to its log while it started ("numerix-display: no sound device ..."), or
    // before it ended, for the person to read.
    std::string messages{};
    // Why it did not start, after what `messages` say.
    std::string failure{};

    explicit operator bool() const { return pid > 0; }
};

// Starts numerix-display (next to this program, else on PATH) for `how.socket` and waits until
// it is ready or has ended, 10 seconds at most.
LaunchedDisplay launch_display(const DisplayLaunch& how);

// The claim of a session on the display at a socket, held while the object lives.
class DisplayClaim {
  public:
    struct Refused {
        std::string holder{};   // the session that holds it, as it named itself
        std::string failure{};  // or why the claim could not be looked at
    };
    // Claims the socket for the session `session` (its command, folder and process, in words).
    static std::variant<DisplayClaim, Refused> take(const std::filesystem::path& socket,
                                                    std::string_view session);
    // The session holding the claim on `socket`, if one does. Never takes the claim, so that
    // looking never stands in the way of a session taking it.
    static std::optional<std::string> holder(const std::filesystem::path& socket);

    DisplayClaim(DisplayClaim&& other) noexcept;
    DisplayClaim& operator=(DisplayClaim&& other) noexcept;
    DisplayClaim(const DisplayClaim&) = delete;
    DisplayClaim& operator=(const DisplayClaim&) = delete;
    ~DisplayClaim();

  private:
    explicit DisplayClaim(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace numerix
