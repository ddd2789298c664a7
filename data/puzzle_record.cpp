/*
 * Converts between a stored Record and the Puzzle it holds. Reading checks each number and stops
 * at the first bad one, while composing leaves the range of its input to the caller.
 */
#include "puzzle_record.h"

#include <algorithm>

namespace numerix {

Result<Puzzle> puzzle_of(const Record& record, std::string_view file, std::string_view operation) {
    const auto refused = [&](const std::string& reason) {
        return FileError{std::string{file}, std::string{operation}, reason};
    };
    Puzzle puzzle;
    for (int i = 0; i < max_puzzle_values; ++i) {
        const int value = record.values[static_cast<std::size_t>(i)];
        if (!is_game_value(value)) {
            return refused("value " + std::to_string(i + 1) + " is " + std::to_string(value) +
                           ", not one of 1 to 10, 25, 50, 75 and 100");
        }
        puzzle.values.push_back(value);
    }
    for (int digit : record.digits) {
        if (digit < 0 || digit > 9) {
            return refused("the digit " + std::to_string(digit) + " is not 0 to 9");
        }
        // Digits 4, 0 and 7 make 4, then 40, then 407.
        puzzle.target = puzzle.target * 10 + digit;
    }
    return puzzle;
}

Record record_of(const Puzzle& puzzle) {
    Record record;
    // 407 splits into 4, 0 and 7. A target of 1000 would store 10 as its first digit, which
    // puzzle_of refuses.
    record.digits = {puzzle.target / 100, puzzle.target / 10 % 10, puzzle.target % 10};
    std::copy(puzzle.values.begin(), puzzle.values.end(), record.values.begin());
    return record;
}

}  // namespace numerix
