/*
 * Replays a calculation against a stock of numbers: each step takes its operands out and puts its
 * result back, so an operand that is missing or already spent shows up as not found. A second list
 * holds the results no later step has taken, and must end with just the last one. The first fault
 * found is returned as text, and an empty optional means the calculation holds. For an answer, its
 * claim to be exact is tested before its steps.
 */
#include "calculation_check.h"

#include <algorithm>
#include <vector>

namespace numerix::testing {

namespace {

std::string text_of(const Step& step) {
    return std::to_string(step.left) + ' ' + static_cast<char>(step.operation) + ' ' +
           std::to_string(step.right) + " = " + std::to_string(step.result);
}

// The result the rules give, or what is wrong with the step.
std::optional<std::string> rule_fault(const Step& step) {
    const std::int64_t left = step.left;
    const std::int64_t right = step.right;
    std::int64_t result = 0;
    switch (step.operation) {
        case Operation::add:
            result = left + right;
            break;
        case Operation::subtract:
            result = left - right;
            break;
        case Operation::multiply:
            result = left * right;
            break;
        case Operation::divide:
            // The test for 0 comes first because % by 0 is undefined.
            if (right == 0 || left % right != 0) {
                return "a division that is not exact";
            }
            result = left / right;
            break;
    }
    if (result <= 0) {
        return "a result that is not positive";
    }
    if (result > largest_step_result) {
        return "a result over " + std::to_string(largest_step_result);
    }
    if (result != step.result) {
        return "the result is " + std::to_string(result);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> calculation_fault(const Puzzle& puzzle, const Steps& steps,
                                             std::int64_t result) {
    std::vector<std::int64_t> at_hand(puzzle.values.begin(), puzzle.values.end());
    std::vector<std::int64_t> unused_results;
    // Takes out a single copy, so a value drawn twice can be used twice and no more.
    const auto take = [](std::vector<std::int64_t>& from, std::int64_t v) {
        const auto it = std::find(from.begin(), from.end(), v);
        if (it == from.end()) {
            return false;
        }
        from.erase(it);
        return true;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const std::string where = "step " + std::to_string(i + 1) + ", " + text_of(step) + ": ";
        for (std::int64_t operand : {step.left, step.right}) {
            if (!take(at_hand, operand)) {
                return where + std::to_string(operand) + " is not at hand";
            }
            // The operand may be a value of the draw, so finding nothing here is no fault. Equal
            // numbers are not told apart: with 10 in the draw and 7 + 3 = 10 made, using one 10
            // counts as using the result.
            take(unused_results, operand);
        }
        if (const auto fault = rule_fault(step)) {
            return where + *fault;
        }
        at_hand.push_back(step.result);
        unused_results.push_back(step.result);
    }
    if (steps.empty()) {
        if (std::find(puzzle.values.begin(), puzzle.values.end(), result) == puzzle.values.end()) {
            return "no step, and " + std::to_string(result) + " is not a value";
        }
        return std::nullopt;
    }
    if (steps.back().result != result) {
        return "the last step gives " + std::to_string(steps.back().result) + ", not " +
               std::to_string(result);
    }
    // The last result is pushed after every take, so the list is never empty here, and leftovers
    // stand before it in order. Steps 7 + 3 = 10 and 100 + 50 = 150 leave 10 and 150, and the
    // message names 10.
    if (unused_results.size() != 1) {
        return "a step whose result is not used: " + std::to_string(unused_results.front());
    }
    return std::nullopt;
}

std::optional<std::string> answer_fault(const Puzzle& puzzle, const Answer& answer) {
    if (answer.exact != (answer.result == puzzle.target)) {
        return std::string(answer.exact ? "said exact" : "said approximate") + " with " +
               std::to_string(answer.result) + " for " + std::to_string(puzzle.target);
    }
    return calculation_fault(puzzle, answer.steps, answer.result);
}

}  // namespace numerix::testing
