/*
 * Turns "ch.dat" into a puzzle or an error that says what is wrong. Failures in reading, in the
 * record or in the mode travel up as results, and handed_puzzle_or_stop makes the report.
 */
#include "hand_over.h"

#include <string>

#include "data/puzzle_record.h"
#include "message_panel.h"

namespace numerix {

Result<Puzzle> puzzle_of(const HandOver& hand_over) {
    constexpr const char* operation = "cannot use it";
    NUMERIX_TRY_ASSIGN(Puzzle puzzle, puzzle_of(hand_over.record, data_file::hand_over, operation));
    // An enum can hold a number that has no name, so both accepted modes are compared.
    if (hand_over.mode != HandOverMode::first_showing &&
        hand_over.mode != HandOverMode::shown_again) {
        return FileError{
            data_file::hand_over, operation,
            "the mode is " + std::to_string(static_cast<int>(hand_over.mode)) + ", not 1 or 2"};
    }
    return puzzle;
}

Result<Puzzle> read_handed_puzzle(const std::filesystem::path& folder) {
    NUMERIX_TRY_ASSIGN(const HandOver hand_over, DataSet(folder).read_hand_over());
    return puzzle_of(hand_over);
}

Puzzle handed_puzzle_or_stop(System& system, std::string_view program,
                             const std::filesystem::path& folder) {
    Result<Puzzle> puzzle = read_handed_puzzle(folder);
    if (!puzzle) {
        // Asked only after a failure, to choose between the words for a missing and an unreadable
        // file.
        const bool missing = !std::filesystem::exists(folder / data_file::hand_over);
        stop_with_report(system, program, "fichier ch.dat", missing ? "introuvable" : "illisible",
                         puzzle.error());
    }
    return std::move(*puzzle);
}

}  // namespace numerix
