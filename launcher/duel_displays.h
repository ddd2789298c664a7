#pragma once
// The two displays of a duel, one for each player, each the suite's display as it is (its own
// page, programs and access key) and both behind one port: the first player's display listens
// there and hands each request that shows another key to the second player's, which answers it
// as if it had taken it itself. So each key opens its own player's screen only.
//
// Both are the session's own displays, claimed at free sockets beside the usual one ("web",
// "web-2" ..., or from the socket NUMERIX_DISPLAY names), and end with the session however it
// ends, a kill included: the port is free once they have.

#include <array>
#include <memory>
#include <string>

#include "session_display.h"

namespace numerix {

struct DuelDisplayOptions {
    std::string web;                // [ADDR:]PORT, as `numerix --web` takes it
    bool window_for_first = false;  // player 1 in a window on this desktop, player 2 in a browser
    int browsers_per_key = 2;
};

class DuelDisplays {
  public:
    // Opens both displays and prints "joueur 1 : http://…/?key=…" and "joueur 2 : …" on
    // standard output (this machine's own addresses when bound elsewhere than loopback, as
    // `numerix --web` prints them, never 0.0.0.0); empty once the reason is told on stderr.
    static std::unique_ptr<DuelDisplays> open(const std::string& session,
                                              const DuelDisplayOptions& options);
    // The display socket of player 0 or 1, which that player's programs get as NUMERIX_DISPLAY.
    const std::string& socket(int player) const;
    ~DuelDisplays();  // ends both displays; the port is free when it returns
    DuelDisplays(const DuelDisplays&) = delete;
    DuelDisplays& operator=(const DuelDisplays&) = delete;

  private:
    DuelDisplays(ClaimedDisplay first, ClaimedDisplay second);

    ClaimedDisplay first_;
    ClaimedDisplay second_;
    std::array<std::string, 2> sockets_;
};

}  // namespace numerix
