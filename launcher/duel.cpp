/*
 * Runs a duel as a referee between two players' programs. It opens both displays, then alternates
 * between deal screens and rounds, skipping the deal screens when both players ask for another
 * round. Each stage starts a new program per player with a socket pair as its line, hears both in
 * one polling loop until the stage's own condition holds, and ends both programs before the next
 * stage. Wins, player 1's choices and the duel's id last from stage to stage; processes, lines and
 * the record of who was reported lost do not.
 */
#include "duel.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>
#include <random>

#include "data/data_set.h"
#include "data/duel.h"
#include "data/puzzle_record.h"
#include "data/scores.h"
#include "duel_displays.h"
#include "platform/duel_channel.h"
#include "platform/process.h"
#include "road.h"
#include "solver/deal.h"
#include "solver/solver.h"

namespace numerix {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto countdown_length = 3s;
// Between starting both players' jeu and their clocks' start: time for both to be up.
constexpr auto round_start_margin = 700ms;
// How long a program may take to do what it was told (end, say its result) before it is gone.
constexpr auto answer_time = 5s;
// Also the longest a listening loop sleeps when nobody speaks, so a deadline is noticed at most
// about this much late.
constexpr auto listen_step = 100ms;
// How long the screens stay once a player has left the duel.
constexpr auto farewell_time = 3s;

// One player's program during one stage, with the referee's end of the line to it. The next stage
// starts from fresh ones.
struct Player {
    StartedProcess process;
    DuelChannel channel;
    bool gone = false;  // its line closed, or it said what is no message
};
using Players = std::array<Player, 2>;

// Moments go to the players' programs as plain numbers; they run on the same machine, so they can
// compare them with their own steady clock.
std::int64_t steady_ns(SteadyClock::time_point moment) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
}

// Ends a player's program: it is given a moment to end by itself, then told, then killed.
void finish(Player& player) {
    // Nothing to end when the program never started or was already finished, so a stage that
    // failed halfway can finish both players alike.
    if (!player.process) {
        return;
    }
    if (!wait_for_exit_within(player.process.pid, answer_time)) {
        ::kill(player.process.pid, SIGTERM);
        if (!wait_for_exit_within(player.process.pid, answer_time)) {
            ::kill(player.process.pid, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this wait needs no limit. Before it a
            // stubborn program has had up to 10 seconds: 5 to end by itself and 5 after SIGTERM.
            wait_for_exit(player.process.pid);
        }
    }
    // Forgets the pid: once waited for, the system may give it to another process, which a second
    // call must not signal.
    player.process = {};
}

void finish(Players& players) {
    for (Player& player : players) {
        finish(player);
    }
}

// The state that outlasts a stage, and the stages themselves. They run one after another on a
// single thread, so the handlers given to listen change the members without locks.
class Duel {
  public:
    Duel(const LaunchPlan& plan, std::filesystem::path programs,
         const volatile std::sig_atomic_t& interrupted)
        : plan_(plan), programs_(std::move(programs)), interrupted_(interrupted) {}

    // Returns 0 when a player leaves or Ctrl+C ends the duel, 1 when a display, a program's start
    // or a deal fails. The tally is printed in each case except when the displays did not open.
    int run() {
        displays_ = DuelDisplays::open(
            "\"numerix duel\" (process " + std::to_string(::getpid()) + ")",
            {.web = plan_.web.value_or(""), .window_for_first = plan_.window_for_first});
        if (!displays_) {
            return 1;
        }
        int status = 0;
        // The first pass shows the deal screens. After that round() decides: true goes straight to
        // another deal with the choices kept, false brings the deal screens back, and nothing ends
        // the loop.
        for (bool deal = true;;) {
            if (deal && !deal_screens()) {
                status = failed_ ? 1 : 0;
                break;
            }
            const std::optional<bool> again = round();
            if (!again) {
                status = failed_ ? 1 : 0;
                break;
            }
            deal = !*again;
        }
        if (left_ && !interrupted_) {
            // The player who stayed reads why the duel ended before the screens go.
            pause_for_farewell();
        }
        std::cout << "numerix: " << duel_tally_text(plan_.names, wins_) << std::endl;
        return status;
    }

  private:
    void pause_for_farewell() {
        const auto until = SteadyClock::now() + farewell_time;
        // A poll on no descriptors is just a sleep, in short steps so that Ctrl+C cuts the
        // farewell short.
        while (!interrupted_ && SteadyClock::now() < until) {
            ::poll(nullptr, 0, static_cast<int>(std::chrono::milliseconds{listen_step}.count()));
        }
    }

    // Starts `program` for `player` on that player's display, with the line's other end.
    bool start(Players& players, std::size_t player, const char* program,
               std::vector<std::string> arguments) {
        // The referee keeps ends[0], marked close-on-exec so that neither player's program
        // inherits it; ends[1] is for the program, which learns its number from --duel-fd.
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
            std::cerr << "numerix: cannot make the line to " << program << "\n";
            return false;
        }
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        arguments.insert(arguments.end(), {"--duel-fd", std::to_string(ends[1])});
        const std::vector<std::string> display{"NUMERIX_DISPLAY=" +
                                               displays_->socket(static_cast<int>(player))};
        players[player].process = start_process({.program = programs_ / program,
                                                 .arguments = arguments,
                                                 .environment = environment_with(display),
                                                 .folder = plan_.data_folder,
                                                 .ends_with_caller = true});
        ::close(ends[1]);
        // The launcher's copy of ends[1] is closed by now. Were it still open, the line would not
        // close when the program ends, and a player's going would pass unnoticed.
        players[player].channel = DuelChannel::adopt(ends[0]);
        if (!players[player].process) {
            std::cerr << "numerix: cannot start " << program << ": "
                      << players[player].process.failure << "\n";
            return false;
        }
        return true;
    }

    // Nothing here looks at whether the line took the message: a player who has gone is found by
    // listen.
    void say(Player& player, const RefereeMessage& message) {
        player.channel.send(duel_line(message));
    }

    // Hears both players until `until` says the exchange is over, or Ctrl+C. Each message goes
    // to `heard`; a player whose line closes, or who says what is no message, to `lost`, once.
    void listen(Players& players,
                const std::function<void(std::size_t, const PlayerMessage&)>& heard,
                const std::function<void(std::size_t)>& lost, const std::function<bool()>& until) {
        while (!interrupted_ && !until()) {
            std::array<pollfd, 2> watched{};
            for (std::size_t p = 0; p < 2; ++p) {
                // poll skips a negative descriptor. A closed line left in the set would be ready
                // at once each time and keep the loop spinning.
                watched[p] = {players[p].gone ? -1 : players[p].channel.fd(), POLLIN, 0};
            }
            ::poll(watched.data(), watched.size(),
                   static_cast<int>(std::chrono::milliseconds{listen_step}.count()));
            // Once the exchange is over, what comes after (a program ending as it was told)
            // is not heard.
            for (std::size_t p = 0; p < 2 && !until(); ++p) {
                Player& player = players[p];
                // Takes the lines at hand until there are none. The condition is asked again
                // before each one, since the message just heard may have ended the exchange.
                while (!player.gone && !until()) {
                    const std::optional<std::string> line = player.channel.receive();
                    if (!line) {
                        break;
                    }
                    if (const auto message = player_message_of(*line)) {
                        heard(p, *message);
                    } else {
                        // A handler does the same for a message that does not belong to its stage;
                        // both then reach `lost` below, like a closed line.
                        player.gone = true;
                    }
                }
                // Asked only after the lines are read, so what a program said just before it ended
                // is still heard.
                if (!player.gone && player.channel.gone()) {
                    player.gone = true;
                }
                // The player stays gone on each later pass, so lost_told_ is what keeps `lost` to
                // one call per player and stage.
                if (player.gone && !lost_told_[p] && !until()) {
                    lost_told_[p] = true;
                    lost(p);
                }
            }
        }
    }

    // Both deal screens until the countdown has run out (true) or the duel is over.
    bool deal_screens() {
        Players players;
        // The players are new in this stage, so each may be reported lost again.
        lost_told_ = {};
        for (std::size_t p = 0; p < 2; ++p) {
            if (!start(players, p, "donne", {})) {
                failed_ = true;
                finish(players);
                return false;
            }
            // The 0 stands where a round gives its clock's start: a deal screen has no clock to
            // share.
            say(players[p], DuelStart{static_cast<int>(p), 0, plan_.names, wins_, duel_id_});
        }
        std::array<bool, 2> ready{};
        std::optional<SteadyClock::time_point> countdown_end;
        bool left = false;
        listen(
            players,
            [&](std::size_t p, const PlayerMessage& message) {
                Player& other = players[1 - p];
                std::visit(Overloaded{
                               [&](const DuelChoices& choices) {
                                   // Only player 1 chooses. The choices are kept for the deal and
                                   // shown on player 2's screen; the same message from player 2
                                   // changes nothing.
                                   if (p == 0) {
                                       choices_ = choices;
                                       say(other, choices);
                                   }
                               },
                               [&](const DuelReady&) {
                                   ready[p] = true;
                                   say(other, DuelOtherReady{});
                                   // The countdown starts once: a second "ready" from either
                                   // player must not move an end both were already told.
                                   if (ready[0] && ready[1] && !countdown_end) {
                                       // One moment goes to both, rather than a length, so the two
                                       // countdowns end together even if one message arrives
                                       // later.
                                       countdown_end = SteadyClock::now() + countdown_length;
                                       for (Player& each : players) {
                                           say(each, DuelCountdown{steady_ns(*countdown_end)});
                                       }
                                   }
                               },
                               [&](const DuelLeave&) {
                                   left = true;
                                   left_ = true;
                                   say(other, DuelOtherLeft{});
                               },
                               [&](const auto&) { players[p].gone = true; },
                           },
                           message);
            },
            [&](std::size_t p) {
                // A deal screen that ends before the countdown has run out leaves the duel.
                if (!countdown_end || SteadyClock::now() < *countdown_end) {
                    // Ending after the countdown is what a deal screen is expected to do, so only
                    // an earlier end counts as leaving and is told to the other player.
                    left = true;
                    left_ = true;
                    say(players[1 - p], DuelOtherLeft{});
                }
            },
            [&] {
                // Over when a player left, when both programs have ended, or 5 seconds after the
                // countdown's end. With both ready at second 0 the countdown ends at 3, and a
                // program still there after 8 is left to finish().
                return left || (players[0].gone && players[1].gone) ||
                       (countdown_end && SteadyClock::now() > *countdown_end + answer_time);
            });
        finish(players);
        // A round follows only a countdown that was started and that nobody left or interrupted.
        return !left && !interrupted_ && countdown_end.has_value();
    }

    // What a round needs of its draw: the choice its programs are given, and the target to judge
    // the two results by.
    struct Dealt {
        Choice choice;
        int target = 0;
    };
    // The draw dealt once by player 1's choices, saved as a record: its choice, or nothing
    // once the reason is said.
    std::optional<Dealt> deal() {
        Dealer dealer{std::random_device{}()};
        Solver solver;
        // A choice above most_large_cards asks for no particular number and is passed on as
        // nothing; 0 up to that limit is passed as it is.
        const std::optional<int> large =
            choices_.large > most_large_cards ? std::nullopt : std::optional<int>{choices_.large};
        const Puzzle puzzle = deal_puzzle(dealer, solver, {large, choices_.solvable == 1});
        DataSet data{plan_.data_folder};
        // Saved before it is chosen, because choose() goes by the record number that only saving
        // gives.
        Result<std::optional<int>> number = data.save_new(record_of(puzzle));
        if (!number || !*number) {
            std::cerr << "numerix: "
                      << (number ? "no record number is left (999 is taken and none is free)"
                                 : number.error().describe())
                      << "\n";
            return std::nullopt;
        }
        Result<Choice> choice = data.choose(**number);
        if (!choice) {
            std::cerr << "numerix: " << choice.error().describe() << "\n";
            return std::nullopt;
        }
        return Dealt{*choice, puzzle.target};
    }

    // One round on both screens: whether both chose "Encore" (true) or one "Retour" (false);
    // nothing when the duel is over.
    std::optional<bool> round() {
        // Deals anew each time, also after "Encore", so no draw is carried from one round to the
        // next.
        const std::optional<Dealt> dealt = deal();
        if (!dealt) {
            failed_ = true;
            return std::nullopt;
        }
        const Choice* const choice = &dealt->choice;
        std::cout << record_line(*choice, "dealt") << std::endl;
        // A time given on the command line overrides player 1's choice, for every round of the
        // duel.
        const int seconds = plan_.seconds.value_or(choices_.seconds);
        Players players;
        lost_told_ = {};
        // Both programs get the same arguments, hence the same draw and the same time.
        const std::vector<std::string> arguments{"--chosen", choice_text(*choice), "--seconds",
                                                 std::to_string(seconds)};
        for (std::size_t p = 0; p < 2; ++p) {
            if (!start(players, p, "jeu", arguments)) {
                failed_ = true;
                finish(players);
                return std::nullopt;
            }
        }
        // Taken after both programs are started, so the time spent starting them does not eat into
        // the margin. Both are sent this one moment and neither clock has a head start.
        const SteadyClock::time_point clock_start = SteadyClock::now() + round_start_margin;
        for (std::size_t p = 0; p < 2; ++p) {
            say(players[p], DuelStart{static_cast<int>(p), steady_ns(clock_start), plan_.names,
                                      wins_, duel_id_});
        }
        std::array<std::optional<DuelRoundResult>, 2> results;
        std::array<bool, 2> encore{};
        std::optional<bool> again;
        bool over = false;
        listen(
            players,
            [&](std::size_t p, const PlayerMessage& message) {
                Player& other = players[1 - p];
                std::visit(Overloaded{
                               [&](const DuelEnded& ended) {
                                   results[p] = ended.round;
                                   say(other, DuelOtherEnded{ended.round.seconds});
                                   // Whichever player ends second brings the judging; until then
                                   // the other has been told only the seconds, not the result.
                                   if (results[0] && results[1]) {
                                       judge(dealt->target, results, players);
                                   }
                               },
                               [&](const DuelChose& chose) {
                                   // One "Retour" is enough to end the round for both, even if the
                                   // other has already chosen "Encore".
                                   if (!chose.encore) {
                                       again = false;
                                       say(other, DuelBack{});
                                       return;
                                   }
                                   // Kept per player, so one player asking twice does not count as
                                   // both asking.
                                   encore[p] = true;
                                   say(other, DuelOtherChoseEncore{});
                                   if (encore[0] && encore[1]) {
                                       again = true;
                                       for (Player& each : players) {
                                           say(each, DuelAgain{});
                                       }
                                   }
                               },
                               [&](const auto&) { players[p].gone = true; },
                           },
                           message);
            },
            [&](std::size_t p) {
                // In a round any loss ends the duel, also on the end screens, as long as the two
                // have not settled what comes next.
                over = true;
                left_ = true;
                say(players[1 - p], DuelOtherLeft{});
            },
            [&] {
                // Guards only the wait for results. With 45 seconds to play, the round is given up
                // 55 seconds after the clock's start if one is still missing. Once both are in
                // there is no limit, since the players may read their end screens as long as they
                // like. Given up this way, `again` is still empty and the duel ends.
                const bool stuck = !(results[0] && results[1]) &&
                                   SteadyClock::now() > clock_start +
                                                            std::chrono::seconds{seconds} +
                                                            2 * answer_time;
                return over || again.has_value() || stuck;
            });
        finish(players);
        // One result is enough to count the draw as played; with none the record stays in the data
        // set. Both programs have ended by now, so the purge does not run alongside them.
        if (results[0] || results[1]) {
            purge(*choice);
        }
        // The conditional covers the whole `over || interrupted_`: a Ctrl+C outweighs an "Encore"
        // both had agreed on.
        return over || interrupted_ ? std::nullopt : again;
    }

    // Both results known: each player is told the other's, and the winner counted.
    void judge(int target, const std::array<std::optional<DuelRoundResult>, 2>& results,
               Players& players) {
        // Needs both results present, as they are read without a check; the handler in round()
        // calls it only then.
        for (std::size_t p = 0; p < 2; ++p) {
            say(players[p], DuelOtherResult{*results[1 - p]});
        }
        const DuelWinner winner = duel_winner(target, *results[0], *results[1]);
        // A round won by neither leaves the tally as it is. The new count reaches the players'
        // programs with the next DuelStart.
        if (winner != DuelWinner::neither) {
            ++wins_[winner == DuelWinner::first ? 0 : 1];
        }
    }

    void purge(const Choice& choice) {
        if (plan_.keep) {
            return;
        }
        const StartedProcess purge = start_process({.program = programs_ / "purge",
                                                    .arguments = {"--chosen", choice_text(choice)},
                                                    .folder = plan_.data_folder,
                                                    .ends_with_caller = true});
        if (purge) {
            // Waited for, so the next deal does not work on the data files while the purge is
            // still changing them.
            wait_for_exit(purge.pid);
        }
    }

    // A reference, like interrupted_: the caller's plan and flag must outlive the duel.
    const LaunchPlan& plan_;
    std::filesystem::path programs_;
    // Written by a signal handler; volatile makes each loop read it afresh.
    const volatile std::sig_atomic_t& interrupted_;
    std::unique_ptr<DuelDisplays> displays_;
    const std::string duel_id_ = make_duel_id();
    // Index 0 is player 1, index 1 player 2, as for every pair here.
    std::array<int, 2> wins_{};
    // Player 1's latest choices. They outlast the deal screens, so a round after "Encore" is dealt
    // by them too.
    DuelChoices choices_{};
    std::array<bool, 2> lost_told_{};
    // Set when a program cannot be started or a draw cannot be dealt; it is what separates status
    // 1 from a duel the players ended.
    bool failed_ = false;
    bool left_ = false;  // a player left the duel, or their program went
};

}  // namespace

std::string make_duel_id() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Exactly enough: 8 digits, the dash and 6 digits make 15 characters, and strftime adds the
    // closing null.
    char start[16];
    std::strftime(start, sizeof start, "%Y%m%d-%H%M%S", &local);
    constexpr char hex[] = "0123456789abcdef";
    std::string id = std::string{start} + '-';
    std::random_device random;
    for (int i = 0; i < 4; ++i) {
        // random_device gives the full range of unsigned int, a multiple of 16, so the remainder
        // favours no digit.
        id += hex[random() % 16];
    }
    return id;
}

int run_duel(const LaunchPlan& plan, const std::filesystem::path& programs,
             const volatile std::sig_atomic_t& interrupted) {
    return Duel{plan, programs, interrupted}.run();
}

}  // namespace numerix
