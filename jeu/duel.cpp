#include "duel.h"

#include <string>

#include "data/duel.h"
#include "end_screen.h"
#include "round.h"
#include "screen.h"
#include "toolkit/text_rows.h"

namespace numerix {

namespace {

// Under the board: what the other player has done, and on the end screen what both chose.
constexpr int status_row = 29;
// The end screen's winner and tally, above it.
constexpr int verdict_row = 28;

void show_status(Round& round, const std::string& text) {
    Canvas& canvas = round.system.screen();
    hide_pointer(round.system);
    print_over(canvas, {status_row, 1, text_columns}, text, Colour::light_grey);
    show_pointer(round.system);
}

const std::string& other_name(const Round& round) {
    return round.duel->start.names[round.duel->them()];
}

// The duel is over for this player: said under the board, and kept for the end screen.
void end_duel(Round& round, const char* reason) {
    round.duel->over = true;
    round.duel->over_reason = reason;
    show_status(round, reason);
}

// The other player's clock, the same as this one's, while this one waits.
void show_other_clock(Round& round, int& shown) {
    const int seconds = seconds_left_shown(round.deadline - round.system.device().now());
    if (seconds != shown) {
        shown = seconds;
        show_status(round, other_name(round) + " : " + std::to_string(seconds) + " s");
    }
}

// Both results under their players' names, player 1's first on both screens, the winner and
// the tally with this round counted.
void draw_both_results(Round& round, const DuelRoundResult& other) {
    const DuelSide& duel = *round.duel;
    std::array<DuelRoundResult, 2> results;
    results[duel.me()] = round_result(round);
    results[duel.them()] = other;
    Canvas& canvas = round.system.screen();
    for (std::size_t player = 0; player < results.size(); ++player) {
        const DuelRoundResult& result = results[player];
        const ResultLine lines[] = {
            {"résultat", std::to_string(result.result)},
            {"écart", std::to_string(std::llabs(result.result - round.puzzle.target))},
            {"étapes", std::to_string(result.steps)},
            {"temps", std::to_string(result.seconds) + " s"},
            {"points", std::to_string(result.points)},
        };
        draw_result_panel(canvas, player == 0 ? result_panel : player_panel,
                          duel.start.names[player], lines);
    }
    std::array<int, 2> wins = duel.start.wins;
    const DuelWinner winner = duel_winner(round.puzzle.target, results[0], results[1]);
    std::string verdict = "égalité";
    if (winner != DuelWinner::neither) {
        const std::size_t player = winner == DuelWinner::first ? 0 : 1;
        ++wins[player];
        verdict = duel.start.names[player] + " gagne";
    }
    print_centred(canvas, verdict_row, verdict + "     " + duel_tally_text(duel.start.names, wins),
                  Colour::light_grey);
}

}  // namespace

void hear_duel_start(Round& round) {
    DuelSide& duel = *round.duel;
    auto start = duel.channel.receive_start(Clock::now() + duel_answer_time);
    if (const auto* reason = std::get_if<std::string>(&start)) {
        round.system.fail({"--duel-fd", "cannot start the duel's round", *reason});
    }
    duel.start = std::get<DuelStart>(start);
    // The round starts at the session's moment, when both players' screens are up.
    Device& device = round.system.device();
    while (device.now() < duel_clock_start(round)) {
        device.wait_until(duel_clock_start(round));
    }
}

Clock::time_point duel_clock_start(const Round& round) {
    return Clock::time_point{std::chrono::nanoseconds{round.duel->start.clock_start_ns}};
}

Clock::time_point duel_wake_by(Round& round, Clock::time_point next) {
    return std::min(next, round.system.device().now() + duel_listen_interval);
}

void hear_referee(Round& round) {
    DuelSide& duel = *round.duel;
    if (duel.over) {
        return;
    }
    while (const auto line = duel.channel.receive()) {
        const auto message = referee_message_of(*line);
        if (!message) {
            duel.over = true;
            break;
        }
        std::visit(Overloaded{
                       [&](const DuelOtherEnded& ended) {
                           duel.other_ended_seconds = ended.seconds;
                           show_status(round, other_name(round) + " a terminé en " +
                                                  std::to_string(ended.seconds) + " s");
                       },
                       [&](const DuelOtherResult& result) { duel.other = result.round; },
                       [&](const DuelOtherChoseEncore&) {
                           duel.other_encore = true;
                           show_status(round, other_name(round) + " : Encore");
                       },
                       [&](const DuelAgain&) { duel.next_round = true; },
                       [&](const DuelBack&) { duel.next_round = false; },
                       [&](const DuelOtherLeft&) { duel.over = true; },
                       // What belongs to the start or the deal screen is out of turn.
                       [&](const auto&) { duel.over = true; },
                   },
                   *message);
    }
    if (duel.over || duel.channel.gone()) {
        end_duel(round, "l'adversaire a quitté le duel");
    }
}

std::optional<DuelPart> duel_part(const Round& round) {
    if (!round.duel) {
        return std::nullopt;
    }
    const DuelStart& start = round.duel->start;
    return DuelPart{start.names[round.duel->me()], start.duel_id};
}

void end_duel_round(Round& round) {
    DuelSide& duel = *round.duel;
    duel.channel.send(duel_line(DuelEnded{round_result(round)}));
    Device& device = round.system.device();
    // The other's round ends by the end of time at the latest, and the session then says it
    // at once; one that says nothing by a while after has gone.
    const Clock::time_point give_up = round.deadline + duel_answer_time;
    int other_clock_shown = -1;
    if (!duel.other && !duel.over) {
        show_message(round.system.screen(), "en attente de l'adversaire", Colour::cyan);
    }
    while (!duel.other && !duel.over) {
        if (device.now() >= give_up) {
            end_duel(round, "l'adversaire ne répond plus");
            break;
        }
        if (!duel.other_ended_seconds) {
            show_other_clock(round, other_clock_shown);
        }
        device.wake_by(std::min(give_up, device.now() + duel_listen_interval));
        round.mouse = mouse_status(round.system);
        hear_referee(round);
    }
    round.commands.clear();
    show_end_screen(round);
    if (duel.other) {
        draw_both_results(round, *duel.other);
    } else {
        print_centred(round.system.screen(), verdict_row, duel.over_reason, Colour::light_grey);
    }
}

void wait_for_duel_choice(Round& round) {
    DuelSide& duel = *round.duel;
    if (duel.over) {
        return;
    }
    const std::optional<RoadCommand> choice = road_choice(round);
    if (!choice || duel.over || duel.next_round) {
        return;
    }
    duel.channel.send(duel_line(DuelChose{*choice == RoadCommand::encore}));
    if (*choice == RoadCommand::retour) {
        return;
    }
    show_status(round, "Encore : en attente de " + other_name(round));
    Device& device = round.system.device();
    while (!duel.over && !duel.next_round) {
        device.wake_by(device.now() + duel_listen_interval);
        round.mouse = mouse_status(round.system);
        hear_referee(round);
    }
}

}  // namespace numerix
