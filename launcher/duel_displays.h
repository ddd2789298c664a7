#pragma once
// The two displays of a duel, one a player, each that player's screen alone: player 1's browser
// view on PORT and player 2's on PORT+1, or with window_for_first player 1 in a window on this
// desktop and player 2's browser view on PORT. Both end with the session, however it ends.

#include <sys/types.h>

#include <array>
#include <memory>
#include <string>

namespace numerix {

struct DuelDisplayOptions {
    std::string web;                // [ADDR:]PORT, as `numerix --web` takes it
    bool window_for_first = false;  // player 1 in a window on this desktop, player 2 in a browser
    int browsers_per_key = 2;
};

class DuelDisplays {
  public:
    // Opens both displays and prints "joueur 1 : http://…/?key=…" and "joueur 2 : …" on
    // standard output; empty once the reason is told on stderr.
    static std::unique_ptr<DuelDisplays> open(const std::string& session,
                                              const DuelDisplayOptions& options);
    // The display socket of player 0 or 1, which that player's programs get as NUMERIX_DISPLAY.
    const std::string& socket(int player) const;
    ~DuelDisplays();  // ends both displays
    DuelDisplays(const DuelDisplays&) = delete;
    DuelDisplays& operator=(const DuelDisplays&) = delete;

  private:
    DuelDisplays() = default;

    std::array<std::string, 2> sockets_;
    std::array<pid_t, 2> started_{-1, -1};
};

}  // namespace numerix
