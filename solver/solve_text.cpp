/*
 * Turns a line of input into a checked draw, and answers and solutions back into text. A line is
 * first split into whole numbers, then their count, the values and the target are checked in that
 * order, and the first fault found is returned as a message in place of the draw. The functions
 * keep no state, so each line stands by itself.
 */
#include "solve_text.h"

#include <algorithm>

#include "platform/whole_number.h"

namespace numerix {

namespace {

constexpr int highest_target = 999;
// The carriage return lets lines ending in CR LF parse like the rest.
constexpr std::string_view blanks = " \t\r";

}  // namespace

bool is_blank_line(std::string_view line) {
    const std::size_t first = line.find_first_not_of(blanks);
    return first == std::string_view::npos || line[first] == '#';
}

std::variant<Puzzle, std::string> parse_puzzle_line(std::string_view line) {
    std::vector<int> numbers;
    std::size_t position = 0;
    while ((position = line.find_first_not_of(blanks, position)) != std::string_view::npos) {
        // After the last word find_first_of gives npos, and min brings it back to the line's
        // length. For "25 7" the words end at 2 and 4, and the search from 4 ends the loop.
        const std::size_t end = std::min(line.find_first_of(blanks, position), line.size());
        const std::string_view word = line.substr(position, end - position);
        const std::optional<int> number = whole_number(word);
        if (!number) {
            std::string problem{"\""};
            problem += word;
            problem += "\" is not a whole number";
            return problem;
        }
        numbers.push_back(*number);
        position = end;
    }
    if (numbers.size() != max_puzzle_values + 1) {
        return "expected six values and a target, found " + std::to_string(numbers.size()) +
               " numbers";
    }
    // The count is settled, so the last number is the target and those before it the values.
    Puzzle puzzle{{numbers.begin(), numbers.end() - 1}, numbers.back()};
    for (int value : puzzle.values) {
        if (!is_game_value(value)) {
            return std::to_string(value) + " is not one of the values 1 to 10, 25, 50, 75, 100";
        }
    }
    if (puzzle.target < 0 || puzzle.target > highest_target) {
        return "the target " + std::to_string(puzzle.target) + " is not 0 to 999";
    }
    return puzzle;
}

std::string answer_text(const Answer& answer) {
    std::string text;
    if (answer.steps.empty()) {
        text = std::to_string(answer.result) + '\n';
    }
    for (const Step& step : answer.steps) {
        text += step_text(step) + '\n';
    }
    if (!answer.exact) {
        text += "approché\n";
    }
    return text;
}

std::string solution_line(const Steps& steps, int target) {
    if (steps.empty()) {
        return std::to_string(target);
    }
    std::string line;
    for (const Step& step : steps) {
        line += (line.empty() ? "" : ", ") + step_text(step);
    }
    return line;
}

}  // namespace numerix
