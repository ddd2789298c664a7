#pragma once
// The text forms of numerix-solve: a line of input holds one draw, six values and a target
// separated by blanks ("25 5 3 100 75 2 357"); answers and solutions are written as steps.

#include <string>
#include <string_view>
#include <variant>

#include "solver.h"

namespace numerix {

// A draw, or what is wrong with the line in plain words. Values are the game's (1 to 10, 25,
// 50, 75, 100), the target 0 to 999.
std::variant<Puzzle, std::string> parse_puzzle_line(std::string_view line);

// Whether a line holds nothing to solve: blank, or a comment from "#".
bool is_blank_line(std::string_view line);

// The best answer, one step a line ("25 x 4 = 100"); the result alone when it takes no step;
// then "approché" when it is not exact.
std::string answer_text(const Answer& answer);

// One solution on one line, its steps joined by ", "; the target alone when it is a value.
std::string solution_line(const Steps& steps, int target);

}  // namespace numerix
