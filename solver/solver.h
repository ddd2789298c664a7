#pragma once
// The solver of the number game: reach the target by combining some or all of the values with
// + - x /, each value used at most once, every intermediate result a positive whole number no
// larger than largest_step_result and every division exact.
//
// A step whose result equals one of its operands (x 1, / 1, 10 - 5 = 5, 25 / 5 = 5) adds
// nothing: no answer and no solution contains one.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "puzzle.h"
#include "step_limit.h"

namespace numerix {

enum class Operation : char { add = '+', subtract = '-', multiply = 'x', divide = '/' };

// One step of a calculation. For - and / the left operand is the larger one; for + and x it is
// the larger one too, so "25 x 4 = 100" and never "4 x 25 = 100".
struct Step {
    std::int64_t left = 0;
    Operation operation = Operation::add;
    std::int64_t right = 0;
    std::int64_t result = 0;

    bool operator==(const Step&) const = default;
};

// "25 x 4 = 100".
std::string step_text(const Step& step);

// The steps in the order they are made; each step's operands are values of the draw or results
// of earlier steps, and the last step gives the result.
using Steps = std::vector<Step>;

struct Answer {
    Steps steps;  // empty when the result is one of the values
    std::int64_t result = 0;
    bool exact = false;
};

class BestAnswerSearch;
class SolutionSearch;
struct SearchDeleter {
    void operator()(BestAnswerSearch* search) const;
    void operator()(SolutionSearch* search) const;
};

// A solver keeps its working memory from one draw to the next, so that solving many draws in a
// row allocates nothing after the first.
class Solver {
  public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // An exact solution with the fewest steps if there is one; otherwise a result closest to
    // the target, with the fewest steps among those, and below the target rather than above.
    // Its values may be any from 1 to largest_step_result, as the numbers on a round's board
    // after some steps are.
    Answer best_answer(const Puzzle& puzzle);

    // Every distinct exact solution. Two calculations are the same solution when they have the
    // same normal form: each chain of + and - taken as the multiset of its added and subtracted
    // terms, each chain of x and / as the multiset of its multiplied and divided factors, and
    // equal values indistinguishable. A target equal to a value counts that value as one
    // solution.
    std::vector<Steps> all_solutions(const Puzzle& puzzle);
    std::int64_t count_solutions(const Puzzle& puzzle);

  private:
    std::unique_ptr<BestAnswerSearch, SearchDeleter> best_;
    std::unique_ptr<SolutionSearch, SearchDeleter> solutions_;
};

// The same, for one draw.
Answer best_answer(const Puzzle& puzzle);
std::vector<Steps> all_solutions(const Puzzle& puzzle);
std::int64_t count_solutions(const Puzzle& puzzle);

}  // namespace numerix
