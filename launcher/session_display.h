#pragma once
// The display a session (numerix) runs its programs on, claimed for the session while it lives
// so that a second session never draws on its screen.
//
// A session uses the display at the usual socket (display_socket_path) when no other session
// holds it: the one open there, started by hand, which stays after the session; or, when none
// is open, one that it starts and that ends with it, however the session ends. When another
// session holds that socket, it starts a display of its own at the next free one beside it
// ("display-2", "display-3" ...). A session played in browsers always has a display of its own,
// without a window, at "web", "web-2" ... beside the usual socket, so it never meets the
// desktop's. When NUMERIX_DISPLAY names the socket, the session uses that one or none.
//
// The programs of the session find it through NUMERIX_DISPLAY, which is set for them.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ipc/display_start.h"

namespace numerix {

// A display a session claimed at its socket, and started there unless it found one open: the
// display it started ends (asked, then killed after a few seconds) before the claim is let go.
// A display started here ends with the session too when the session is killed.
class ClaimedDisplay {
  public:
    ClaimedDisplay(DisplayClaim claim, std::filesystem::path socket, pid_t started)
        : claim_(std::move(claim)), socket_(std::move(socket)), started_(started) {}
    ClaimedDisplay(ClaimedDisplay&& other) noexcept;
    ClaimedDisplay& operator=(ClaimedDisplay&&) = delete;
    ClaimedDisplay(const ClaimedDisplay&) = delete;
    ~ClaimedDisplay();

    const std::filesystem::path& socket() const { return socket_; }

  private:
    DisplayClaim claim_;
    std::filesystem::path socket_;
    pid_t started_;  // -1 for a display the session found open
};

// Starts numerix-display at `socket` with `options`, ending with the session; once why it did
// not start is told on standard error, empty. The caller tells what it printed, then its
// messages.
LaunchedDisplay start_session_display(const std::filesystem::path& socket,
                                      const std::vector<std::string>& options);

// Claims for the session `session` a socket where no display is open yet: the first of
// "NAME", "NAME-2" ... "NAME-16" (NAME `first`) that no session holds, this one included, so
// that a second call claims the next. Empty once the reason is told on standard error.
std::optional<std::pair<DisplayClaim, std::filesystem::path>> claim_free_socket(
    const std::string& session, const std::filesystem::path& first);

// Where the session's displays for browsers go: "web" beside the usual socket, or the socket
// NUMERIX_DISPLAY names.
std::filesystem::path first_browser_socket();

class SessionDisplay {
  public:
    // The display for the session `session` (its command, folder and process, in words), with
    // its browser view at `web` when given. Empty once the reason has been told on standard
    // error; what the person needs (the browsers' addresses, where the display's messages go)
    // is said on standard output.
    static std::unique_ptr<SessionDisplay> open(const std::string& session,
                                                const std::optional<std::string>& web);
    SessionDisplay(const SessionDisplay&) = delete;
    SessionDisplay& operator=(const SessionDisplay&) = delete;

  private:
    explicit SessionDisplay(ClaimedDisplay display) : display_(std::move(display)) {}

    ClaimedDisplay display_;
};

}  // namespace numerix
