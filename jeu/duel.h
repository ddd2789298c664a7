#pragma once
// jeu in a duel: the session that referees it starts both players' rounds on one dealt draw at
// one moment of the machine's steady clock, and each jeu tells it how its round ended. A player
// whose round ends first waits, "en attente de l'adversaire", the other's clock running on the
// bottom row; the end screen then sets both results side by side with the winner and the tally,
// and "Encore" or "Retour" is the choice of both.
//
//     start-up -> the session's start -> the round (the other's end said on the bottom row)
//              -> score line -> waiting for the other -> end screen of both -> Encore or Retour

#include <chrono>
#include <optional>
#include <string>

#include "data/scores.h"
#include "device/device.h"
#include "platform/duel_channel.h"

namespace numerix {

struct Round;

// What jeu knows of the duel.
struct DuelSide {
    DuelChannel channel;
    DuelStart start;
    std::optional<int> other_ended_seconds;  // once the other's round has ended
    std::optional<DuelRoundResult> other;    // once the session has said the other's result
    bool other_encore = false;
    std::optional<bool> next_round;  // once the session says: true "Encore", false "Retour"
    bool over = false;               // the other left, or the session is gone
    std::string over_reason;         // what the screen says of it

    // This player's place in the start's names and tallies, and the other's.
    std::size_t me() const { return start.player == 0 ? 0 : 1; }
    std::size_t them() const { return 1 - me(); }
};

// How long the session may take to say the round's start, or the other's result once the
// other's time is up.
constexpr auto duel_answer_time = std::chrono::seconds{5};
// How often a duel's jeu looks at its line to the session while it waits on the display.
constexpr auto duel_listen_interval = std::chrono::milliseconds{20};

// The session's start: the players, the tally so far, when the clock starts. Fails with the
// report when the session says nothing in time or something else.
void hear_duel_start(Round& round);
// The round's clock start: the session's moment, not this program's.
Clock::time_point duel_clock_start(const Round& round);
// When the polling loop is to wake at the latest, its clock's next change being `next`.
Clock::time_point duel_wake_by(Round& round, Clock::time_point next);
// Takes in what the session has said and shows it.
void hear_referee(Round& round);
// The score line's duel fields.
std::optional<DuelPart> duel_part(const Round& round);

// After the score line: tells the session, waits for the other's result and draws the end
// screen of both.
void end_duel_round(Round& round);
// "Encore" or "Retour", told to the session, until it says what both chose; whether the duel
// goes on to another round is for the session to say.
void wait_for_duel_choice(Round& round);

}  // namespace numerix
