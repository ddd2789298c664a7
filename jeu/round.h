#pragma once
// jeu, the round played after "Jouer": the draw lire chose (in "ouv.dat", or handed over by the
// session) is played against the clock. The player builds steps from the six places with the
// operators, can take them back, and ends the round by reaching the number, with "Valider" or
// Enter, or when the clock runs out; the result is scored, appended to "scores.dat" and shown
// beside the solver's best answer. Escape abandons the round and writes nothing.
//
//     start-up -> round screen -> polling loop -> (abandoned: end)
//                                              -> score line on disk -> end screen -> a click
//                                                                        or a key -> end
//
// The whole program state is one Round; the procedures below are its steps.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "board.h"
#include "data/data_set.h"
#include "data/scores.h"
#include "duel.h"
#include "platform/session_report.h"
#include "runtime/system.h"
#include "toolkit/command_queue.h"
#include "toolkit/mouse.h"

namespace numerix {

constexpr int default_round_seconds = 45;
constexpr int fewest_round_seconds = 10;
constexpr int most_round_seconds = 600;

// What a click or a key asks for. The trap handlers and the buttons only queue commands; the
// polling loop carries them out between its passes, so nothing is drawn in the middle of
// another drawing.
struct RoundCommand {
    enum class Kind { choose_place, choose_operation, take_back, hint, validate, abandon };
    Kind kind = Kind::validate;
    int place = 0;  // choose_place: 0 to 5
    Operation operation = Operation::add;
};

enum class RoundEnd { running, reached, validated, clock, abandoned };

// What the end screen asks for, queued as the round's commands are: "Bilan" on either end
// screen, "Encore" and "Retour" on a dealt round's.
enum class RoadCommand { encore, retour, bilan };

struct Round {
    Round(System& system, DataSet& data, int seconds_allowed);
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    System& system;
    DataSet& data;
    int seconds_allowed = default_round_seconds;
    // The draw handed over by the session; without one, "ouv.dat" names it.
    std::optional<Choice> chosen;
    // Where the session learns the score line of a round played to its end.
    SessionReport report;
    // A round dealt on the deal screen: its end screen offers "Encore" and "Retour".
    bool dealt = false;
    // A round of the day's draw of this date: its end screen offers "Retour" and the line to
    // share; it counts only when the date has no round yet.
    std::optional<std::chrono::year_month_day> daily;
    bool counts = true;
    // The score line as "scores.dat" took it, once the round is recorded.
    ScoreLine recorded{};
    // The hints taken in this round ("Indice"): each costs points from its score.
    int hints_taken = 0;
    // What its score line says was played, and the wall clock that dates it (a test fixes it).
    Played played = Played::chosen;
    LocalTime (*local_now)() = local_time_now;
    CommandQueue<RoadCommand> road_commands;
    // A round of a duel, refereed by the session over its line.
    std::optional<DuelSide> duel;

    // The draw being played.
    int record_number = 0;
    Puzzle puzzle;
    Board board;

    // The step under way: a first place, then an operator, then the second place.
    std::optional<int> first_place;
    std::optional<Operation> operation;

    // The clock, on the device's time.
    Clock::time_point started{};
    Clock::time_point deadline{};
    int seconds_shown = -1;  // what the clock display shows, -1 before it is drawn
    int bar_shown = -1;      // the bar's length in pixels, -1 before it is drawn
    bool warned = false;     // the ten-second tone has sounded
    Clock::time_point ended{};

    RoundEnd end = RoundEnd::running;
    CommandQueue<RoundCommand> commands;
    MouseState mouse{};
};

// What the command line asks for: `--seconds N`, the seconds the player has (10 to 600,
// default_round_seconds without it), and what a session hands over, `--chosen CHOICE` and
// `--report-fd FD`.
struct RoundOptions {
    int seconds = default_round_seconds;
    std::optional<Choice> chosen;
    SessionReport report;
    bool dealt = false;                                // `--dealt`
    std::optional<std::chrono::year_month_day> daily;  // `--daily DATE`
    DuelChannel duel;                                  // `--duel-fd FD`
};
// The options, or what is wrong with them.
std::variant<RoundOptions, std::string> round_options(std::span<const std::string> arguments);

// The whole program, from start-up to the end screen; ends with System::end.
[[noreturn]] void run_jeu(Round& round);

// Start-up: the draw chosen, or the failure report ("aucun tirage choisi") when there is none or
// its Record no longer holds it.
void read_chosen_puzzle(Round& round);
void set_up_traps(Round& round);
void disable_key_traps(Round& round);

// The round.
void start_clock(Round& round);
// Passes of the polling loop until the round ends; then the message display says how it ended.
void polling_loop(Round& round);
void carry_out(Round& round, const RoundCommand& command);
// "Indice": the first hint says what the board as it stands can still reach, exactly in how
// many steps or at best which number; each later one the next step of a best answer from the
// board as it stands, so that a player who plays it and asks again is given the step after.
void give_hint(Round& round);
// What the clock shows with `left` to go: the seconds left rounded up.
int seconds_left_shown(Clock::duration left);
// Redraws the clock when what it shows has changed, sounds its tones and ends the round when
// it runs out.
void clock_tick(Round& round);

// The end of a round played to its end: the whole seconds the clock counted down, so that they
// and the seconds it shows at the end add up to the round's length.
int seconds_used(const Round& round);
// The points a hint costs, and the round's points: its result's, less the hints' cost, never
// below 0, and none for a round of the day's draw that does not count. The end screen and the
// score line both take them from here.
constexpr int hint_cost = 3;
int round_score(const Round& round);
// Appends the round's line to "scores.dat", the traps held until it is on disk, and tells the
// session; says on the terminal when a round of the day's draw does not count.
void record_score(Round& round);
// The round as its end screen sums it up, for a duel's end screen and the session.
DuelRoundResult round_result(const Round& round);
void show_end_screen(Round& round);
// Until a click or a key; "Bilan" or B shows the record screen and comes back to wait again.
void wait_for_dismissal(Round& round);
// A dealt round's end: "Encore" (Enter, the space bar) tells the session to deal another,
// "Retour" (Escape) goes back to the deal screen, "Bilan" (B) shows the record screen and comes
// back; a click elsewhere does nothing. The end of a round of the day's draw, of which there is
// one a day, has "Retour" alone (Enter, Escape).
void wait_for_encore_or_retour(Round& round);
// The record screen, bilan, as a program of its own on this screen; then the end screen again
// as it was.
void show_bilan(Round& round);
// The choice of "Encore" or "Retour" on a dealt round's end screen; in a duel, nothing once the
// session has ended the wait (the other chose "Retour" or left).
std::optional<RoadCommand> road_choice(Round& round);

}  // namespace numerix
