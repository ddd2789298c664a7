/*
 * Turns the command line into RoundOptions, then takes a Round from graphics mode to System::end.
 * run_jeu fixes the order: the draw is loaded first, because the screen and the clock's round both
 * need it, then come the traps, the clock and the polling loop. How the loop ended, kept in
 * round.end, decides whether a score is recorded, and the duel, dealt and daily fields choose the
 * end screen.
 */
#include <string>

#include "command_line/command_line.h"
#include "data/puzzle_record.h"
#include "platform/whole_number.h"
#include "round.h"
#include "screen.h"

namespace numerix {

// The board is only a placeholder until read_chosen_puzzle assigns the real one. The seconds are
// taken as given, since their range is checked in round_options.
Round::Round(System& system, DataSet& data, int seconds_allowed)
    : system(system), data(data), seconds_allowed(seconds_allowed), board({}) {}

std::variant<RoundOptions, std::string> round_options(std::span<const std::string> arguments) {
    RoundOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--dealt") {
            options.dealt = true;
            continue;
        }
        // Advancing i here consumes the value, so the loop does not read it as an option. A last
        // option without a value hands an empty text to its own check.
        const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
        if (argument == "--seconds") {
            const auto seconds = whole_number_in(value, fewest_round_seconds, most_round_seconds);
            if (!seconds) {
                return "--seconds needs a whole number of seconds from " +
                       std::to_string(fewest_round_seconds) + " to " +
                       std::to_string(most_round_seconds);
            }
            options.seconds = *seconds;
        } else if (argument == "--chosen") {
            // The assignment is also the test: an empty optional means the text was refused.
            if (!(options.chosen = choice_from_text(value))) {
                return "--chosen needs a choice as numerix hands it over, not \"" + value + "\"";
            }
        } else if (argument == "--daily") {
            if (!(options.daily = date_of(value))) {
                return "--daily needs a date of the calendar, YYYY-MM-DD, not \"" + value + "\"";
            }
        } else if (argument == "--duel-fd") {
            auto opened = DuelChannel::open(value);
            if (auto* mistake = std::get_if<std::string>(&opened)) {
                return *mistake;
            }
            options.duel = std::move(std::get<DuelChannel>(opened));
        } else if (argument == "--report-fd") {
            if (auto mistake = SessionReport::open_into(options.report, value)) {
                return *mistake;
            }
        } else {
            return is_option(argument) ? "unknown option " + argument
                                       : "takes no arguments, not " + argument;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (options.dealt && options.daily) {
        return "--dealt and --daily are two ways of play: give one";
    }
    return options;
}

void run_jeu(Round& round) {
    round.system.screen().select_graphics_mode();
    read_chosen_puzzle(round);
    if (round.duel) {
        hear_duel_start(round);
    }
    draw_round_screen(round.system.screen(), round.puzzle.target, round.board);
    set_up_traps(round);
    start_clock(round);
    show_pointer(round.system);
    polling_loop(round);
    // This branch relies on end not returning: going on would append a score line for an abandoned
    // round.
    if (round.end == RoundEnd::abandoned) {
        disable_key_traps(round);
        hide_pointer(round.system);
        round.system.end();
    }
    record_score(round);
    if (round.duel) {
        end_duel_round(round);
        wait_for_duel_choice(round);
        round.system.end();
    }
    show_end_screen(round);
    if (round.dealt || round.daily) {
        wait_for_encore_or_retour(round);
    } else {
        wait_for_dismissal(round);
    }
    round.system.end();
}

void read_chosen_puzzle(Round& round) {
    System& system = round.system;
    // Holds the traps until the function returns, so no handler runs while the puzzle and board
    // are half replaced.
    const Traps::Hold hold{system.traps()};
    const auto chosen = system.check(round.data.chosen_record(round.chosen));
    // fail must not return either, as std::get below needs the Record alternative.
    if (const auto* unchosen = std::get_if<Unchosen>(&chosen)) {
        system.fail({unchosen->file, "aucun tirage choisi", unchosen->reason});
    }
    const Record& record = std::get<Record>(chosen);
    round.record_number = record.number;
    round.puzzle = system.check(puzzle_of(record, data_file::records,
                                          "cannot play record " + std::to_string(record.number)));
    round.board = Board(round.puzzle.values);
}

}  // namespace numerix
