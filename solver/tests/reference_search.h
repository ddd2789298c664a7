#pragma once
// A slow search that is obviously right, to hold the solver to: every sequence of steps, one
// after another, exactly as the rules of the game read (each result a positive whole number no
// larger than largest_step_result, each division exact).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace numerix::reference {

// The best result a draw can give, by the solver's ordering: nearest the target, then fewest
// steps, then below the target.
struct Best {
    std::int64_t result = 0;
    int steps = 0;
};

// Every value each subset of the values gives, subset by subset. `limit` is the largest result
// a step may give, the game's unless a test asks what a larger one would change.
Best best(const Puzzle& puzzle, std::int64_t limit = largest_step_result);

// The normal forms of every exact solution reached by steps that each add something.
std::set<std::string> solution_forms(const Puzzle& puzzle,
                                     std::int64_t limit = largest_step_result);

}  // namespace numerix::reference
