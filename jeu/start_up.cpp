#include <charconv>
#include <string>

#include "command_line/command_line.h"
#include "round.h"
#include "screen.h"

namespace numerix {

namespace {

// The record's draw, or what makes it unplayable.
Result<Draw> draw_of(const Record& record) {
    Draw draw;
    for (int i = 0; i < max_draw_values; ++i) {
        const int value = record.values[static_cast<std::size_t>(i)];
        if (!is_game_value(value)) {
            return FileError{data_file::records,
                             "cannot play record " + std::to_string(record.number),
                             "value " + std::to_string(i + 1) + " is " + std::to_string(value) +
                                 ", not one of 1 to 10, 25, 50, 75 and 100"};
        }
        draw.values.push_back(value);
    }
    for (int digit : record.digits) {
        if (digit < 0 || digit > 9) {
            return FileError{data_file::records,
                             "cannot play record " + std::to_string(record.number),
                             "the digit " + std::to_string(digit) + " is not 0 to 9"};
        }
        draw.target = draw.target * 10 + digit;
    }
    return draw;
}

}  // namespace

Round::Round(System& system_, DataSet& data_, int seconds_allowed_)
    : system(system_), data(data_), seconds_allowed(seconds_allowed_), board({}) {}

std::variant<int, std::string> round_seconds(std::span<const std::string> arguments) {
    int seconds = default_round_seconds;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument != "--seconds") {
            return is_option(argument) ? "unknown option " + argument
                                       : "takes no arguments, not " + argument;
        }
        const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (error != std::errc{} || end != value.data() + value.size() ||
            seconds < fewest_round_seconds || seconds > most_round_seconds) {
            return "--seconds needs a whole number of seconds from " +
                   std::to_string(fewest_round_seconds) + " to " +
                   std::to_string(most_round_seconds);
        }
    }
    return seconds;
}

void run_jeu(Round& round) {
    round.system.screen().select_graphics_mode();
    read_chosen_draw(round);
    draw_round_screen(round.system.screen(), round.draw.target, round.board);
    set_up_traps(round);
    start_clock(round);
    show_pointer(round.system);
    polling_loop(round);
    if (round.end == RoundEnd::abandoned) {
        disable_key_traps(round);
        hide_pointer(round.system);
        round.system.end();
    }
    record_score(round);
    show_end_screen(round);
    wait_for_dismissal(round);
    round.system.end();
}

void read_chosen_draw(Round& round) {
    System& system = round.system;
    const Traps::Hold hold{system.traps()};
    const OpenRecord open = system.check(round.data.read_open_record());
    if (open.flag != 1) {
        system.fail({data_file::open_record, "aucun tirage choisi",
                     "the record-open flag is " + std::to_string(open.flag) + ", not 1"});
    }
    const std::optional<Record> record = system.check(round.data.find(open.number));
    if (!record || open.number == 0) {
        system.fail({data_file::records, "aucun tirage choisi",
                     "no record carries number " + std::to_string(open.number)});
    }
    round.record_number = open.number;
    round.draw = system.check(draw_of(*record));
    round.board = Board(round.draw.values);
}

}  // namespace numerix
