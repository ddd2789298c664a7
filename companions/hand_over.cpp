#include "hand_over.h"

#include <string>

#include "message_panel.h"

namespace numerix {

namespace {

FileError malformed(const std::string& reason) {
    return {data_file::hand_over, "cannot use it", reason};
}

}  // namespace

Result<Puzzle> puzzle_of(const HandOver& hand_over) {
    const Record& record = hand_over.record;
    Puzzle puzzle;
    for (int i = 0; i < max_puzzle_values; ++i) {
        const int value = record.values[static_cast<std::size_t>(i)];
        if (!is_game_value(value)) {
            return malformed("value " + std::to_string(i + 1) + " is " + std::to_string(value) +
                             ", not one of 1 to 10, 25, 50, 75 and 100");
        }
        puzzle.values.push_back(value);
    }
    for (int digit : record.digits) {
        if (digit < 0 || digit > 9) {
            return malformed("the digit " + std::to_string(digit) + " is not 0 to 9");
        }
        puzzle.target = puzzle.target * 10 + digit;
    }
    if (hand_over.mode != HandOverMode::first_showing &&
        hand_over.mode != HandOverMode::shown_again) {
        return malformed("the mode is " + std::to_string(static_cast<int>(hand_over.mode)) +
                         ", not 1 or 2");
    }
    return puzzle;
}

Result<Puzzle> read_handed_puzzle(const std::filesystem::path& folder) {
    Result<HandOver> hand_over = DataSet(folder).read_hand_over();
    if (!hand_over) {
        return hand_over.error();
    }
    return puzzle_of(*hand_over);
}

Puzzle handed_puzzle_or_stop(System& system, std::string_view program,
                             const std::filesystem::path& folder) {
    Result<Puzzle> puzzle = read_handed_puzzle(folder);
    if (!puzzle) {
        const bool missing = !std::filesystem::exists(folder / data_file::hand_over);
        stop_with_report(system, program, "fichier ch.dat", missing ? "introuvable" : "illisible",
                         puzzle.error());
    }
    return std::move(*puzzle);
}

}  // namespace numerix
