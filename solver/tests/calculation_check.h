#pragma once
// Holds a calculation to the rules of the game step by step, without the solver's own code: the
// check every answer and solution in the solver's tests goes through.

#include <cstdint>
#include <optional>
#include <string>

#include "solver/solver.h"

namespace numerix::testing {

// What is wrong with `steps` as a calculation of `result` from the draw's values, or nothing:
// each operand is a value of the draw or the result of an earlier step, each used at most once;
// each result is worked out right, a positive whole number no larger than largest_step_result,
// every division exact; every result but the last is used by a later step; and the last one is
// `result` (with no step, `result` is one of the values).
std::optional<std::string> calculation_fault(const Puzzle& puzzle, const Steps& steps,
                                             std::int64_t result);

// The same for an answer, which also says rightly whether it is exact.
std::optional<std::string> answer_fault(const Puzzle& puzzle, const Answer& answer);

}  // namespace numerix::testing
