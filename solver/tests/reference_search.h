#pragma once
// A slow search that is obviously right, to hold the solver to: every sequence of steps, one
// after another, exactly as the rules of the game read.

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

// Every value each subset of the values gives, subset by subset.
Best best(const Draw& draw);

// The normal forms of every exact solution reached by steps that each add something.
std::set<std::string> solution_forms(const Draw& draw);

}  // namespace numerix::reference
