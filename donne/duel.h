#pragma once
// The deal screen in a duel: player 1 sets the choices and player 2's screen shows them as they
// change, read-only; each player presses "Prêt" (or Enter) where "Jouer" was, and both screens
// say who is ready. Once both are, the session says when the round starts and both screens
// count down 3, 2, 1 to it; donne then ends, and the session deals the draw. Escape ends the
// duel for both.

#include <array>
#include <optional>

#include "data/deal_settings.h"
#include "device/device.h"
#include "platform/duel_channel.h"

namespace numerix {

struct DonneState;

struct DonneDuel {
    DuelChannel channel;
    DuelStart start;
    std::array<bool, 2> ready{};
    std::optional<Clock::time_point> countdown_end;
    int countdown_shown = -1;
    bool over = false;  // the other left, or the session is gone

    // Player 1 sets the choices.
    bool leads() const { return start.player == 0; }
};

// The choices as the line carries them, and back.
DuelChoices duel_choices(const DealSettings& settings);
DealSettings deal_settings(const DuelChoices& choices);

// The session's start, and the screen's duel parts; player 1 tells its choices at once.
void start_duel_deal(DonneState& state);
// Player 1's choices, told to the session as they change.
void tell_choices(DonneState& state);
// "Prêt", once.
void duel_ready(DonneState& state);
// Escape: the duel is over, for both.
void leave_duel(DonneState& state);
// When the polling loop is to wake at the latest.
Clock::time_point duel_deal_wake(DonneState& state);
// Takes in what the session has said, shows it, and counts down to the round.
void hear_deal_referee(DonneState& state);

}  // namespace numerix
