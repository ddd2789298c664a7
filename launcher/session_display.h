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

#include <memory>
#include <optional>
#include <string>

#include "ipc/display_start.h"

namespace numerix {

// Ends a display a session started (`started` > 0): told to end, then killed when it takes
// too long to close its window.
void end_started_display(pid_t started);

class SessionDisplay {
  public:
    // The display for the session `session` (its command, folder and process, in words), with
    // its browser view at `web` when given. Empty once the reason has been told on standard
    // error; what the person needs (the browsers' addresses, where the display's messages go)
    // is said on standard output.
    static std::unique_ptr<SessionDisplay> open(const std::string& session,
                                                const std::optional<std::string>& web);
    // Ends the display the session started, then lets the claim go.
    ~SessionDisplay();
    SessionDisplay(const SessionDisplay&) = delete;
    SessionDisplay& operator=(const SessionDisplay&) = delete;

  private:
    SessionDisplay(DisplayClaim claim, pid_t started)
        : claim_(std::move(claim)), started_(started) {}

    DisplayClaim claim_;
    pid_t started_;  // -1 for a display the session found open
};

}  // namespace numerix
