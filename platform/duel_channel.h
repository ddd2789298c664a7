#pragma once
// The line between the session that referees a duel and each player's program (donne on the
// deal screen, then jeu for the round). The
// session hands the program one end of a socket pair, named on its command line
// ("--duel-fd FD"); each message is one line of words split by tabs, its first word its kind:
//
//   session to player                                  player to session
//   start  PLAYER CLOCK_NS NAME1 NAME2 WINS1 WINS2 ID  ended  RESULT STEPS SECONDS POINTS
//   other-ended SECONDS     the other's round ended    encore | retour   the end screen's choice
//   other-result RESULT STEPS SECONDS POINTS
//   other-encore            the other chose "Encore"
//   again                   both chose "Encore"
//   back                    one chose "Retour"
//   other-left              the other's program is gone
//
//   on the deal screen, after the same start:
//   choices LARGE SECONDS SOLVABLE  player 1's, shown  choices LARGE SECONDS SOLVABLE  player 1's
//   other-ready                                        ready   "Prêt"
//   countdown CLOCK_NS      both are ready: the round   leave   Escape, the duel is over
//                           starts then
//
// PLAYER is 0 or 1; LARGE 0 to 4, or 5 for as the cards fall; SOLVABLE 1 or 0; CLOCK_NS the moment
// the round's clock starts, on CLOCK_MONOTONIC (the steady clock of every process on the machine),
// in nanoseconds. Every line is checked: a line that is not one of these, whole, reads as nothing,
// and the peer that sent it is taken as gone. Neither side ever waits on the other: sends that the
// peer does not read are dropped with the peer, and reads take what has arrived.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "overloaded.h"

namespace numerix {

struct DuelStart {
    int player = 0;  // 0 or 1
    std::int64_t clock_start_ns = 0;
    std::array<std::string, 2> names;
    std::array<int, 2> wins{};
    std::string duel_id;
    bool operator==(const DuelStart&) const = default;
};
// A player's round, as its end screen shows it.
struct DuelRoundResult {
    std::int64_t result = 0;
    int steps = 0;
    int seconds = 0;
    int points = 0;
    bool operator==(const DuelRoundResult&) const = default;
};
struct DuelOtherEnded {
    int seconds = 0;
    bool operator==(const DuelOtherEnded&) const = default;
};
struct DuelOtherResult {
    DuelRoundResult round;
    bool operator==(const DuelOtherResult&) const = default;
};
struct DuelOtherChoseEncore {
    bool operator==(const DuelOtherChoseEncore&) const = default;
};
struct DuelAgain {
    bool operator==(const DuelAgain&) const = default;
};
struct DuelBack {
    bool operator==(const DuelBack&) const = default;
};
struct DuelOtherLeft {
    bool operator==(const DuelOtherLeft&) const = default;
};
// The deal screen's choices, as "donne.dat" holds them.
struct DuelChoices {
    int large = 2;  // 0 to 4, or 5: as the cards fall
    int seconds = 45;
    int solvable = 0;
    bool operator==(const DuelChoices&) const = default;
};
struct DuelOtherReady {
    bool operator==(const DuelOtherReady&) const = default;
};
struct DuelCountdown {
    std::int64_t clock_end_ns = 0;
    bool operator==(const DuelCountdown&) const = default;
};
using RefereeMessage =
    std::variant<DuelStart, DuelOtherEnded, DuelOtherResult, DuelOtherChoseEncore, DuelAgain,
                 DuelBack, DuelOtherLeft, DuelChoices, DuelOtherReady, DuelCountdown>;

struct DuelEnded {
    DuelRoundResult round;
    bool operator==(const DuelEnded&) const = default;
};
struct DuelChose {
    bool encore = false;  // else "Retour"
    bool operator==(const DuelChose&) const = default;
};
struct DuelReady {
    bool operator==(const DuelReady&) const = default;
};
struct DuelLeave {
    bool operator==(const DuelLeave&) const = default;
};
using PlayerMessage = std::variant<DuelEnded, DuelChose, DuelChoices, DuelReady, DuelLeave>;

std::string duel_line(const RefereeMessage& message);
std::string duel_line(const PlayerMessage& message);
// The message of one line, its line end left off; nothing when it is not a whole one.
std::optional<RefereeMessage> referee_message_of(std::string_view line);
std::optional<PlayerMessage> player_message_of(std::string_view line);

// One end of the line, never blocking.
class DuelChannel {
  public:
    DuelChannel() = default;  // no duel
    // The descriptor `fd` (its number in decimal), a connected stream socket. The channel keeps
    // a copy that programs started later do not inherit, and closes the one given.
    static std::variant<DuelChannel, std::string> open(std::string_view fd);
    // Takes `fd` over.
    static DuelChannel adopt(int fd);

    DuelChannel(DuelChannel&& other) noexcept;
    DuelChannel& operator=(DuelChannel&& other) noexcept;
    DuelChannel(const DuelChannel&) = delete;
    DuelChannel& operator=(const DuelChannel&) = delete;
    ~DuelChannel();

    explicit operator bool() const { return fd_ >= 0; }
    // Whether the peer is gone: it closed its end, sent what is no line of the protocol, or
    // stopped reading.
    bool gone() const { return gone_; }
    int fd() const { return fd_; }

    // Sends one line whole, or none and the peer is gone.
    void send(std::string_view line);
    // The next whole line that has arrived, its line end left off.
    std::optional<std::string> receive();
    // Waits for the next line until `deadline` at the latest.
    std::optional<std::string> receive_by(std::chrono::steady_clock::time_point deadline);
    // The session's start, waited for until `deadline`; what is wrong when none came.
    std::variant<DuelStart, std::string> receive_start(
        std::chrono::steady_clock::time_point deadline);

  private:
    explicit DuelChannel(int fd) : fd_(fd) {}
    void take_in();

    int fd_ = -1;
    bool gone_ = false;
    std::string pending_;
};

}  // namespace numerix
