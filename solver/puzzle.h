#pragma once
// A draw of the game as the solver takes it, in a header of the standard library alone, so that
// the data files' Records convert to it (data/puzzle_record.h) without the solver.

#include <algorithm>
#include <array>
#include <vector>

namespace numerix {

constexpr int max_puzzle_values = 6;
constexpr int highest_puzzle_value = 100;

// The values a draw is dealt from.
constexpr std::array<int, 14> game_values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 50, 75, 100};

constexpr bool is_game_value(int value) {
    return std::find(game_values.begin(), game_values.end(), value) != game_values.end();
}

// One puzzle, what the game and its screens call a draw ("tirage"): one to six values from 1 to
// 100 (the game deals six of 1 to 10, 25, 50, 75 and 100, repeated values allowed) and a target
// of zero or more. The code names it Puzzle, as "draw" is the verb of its pictures.
struct Puzzle {
    std::vector<int> values;
    int target = 0;
};

}  // namespace numerix
