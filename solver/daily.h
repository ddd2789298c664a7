#pragma once
// The day's draw: the same for every player on a date, dealt from the date alone by steps that
// never change from one version to the next (the README writes them out). Two of the four large
// cards and four of the twenty small ones, a number to reach from 101 to 999, and always an
// exact answer under the round's step rule.

#include <chrono>
#include <cstdint>

#include "solver.h"

namespace numerix {

// The date as the number its digits YYYYMMDD make: 20261225.
std::uint64_t daily_seed(std::chrono::year_month_day date);

// The draw of `date`, a valid date; `solver` checks that each one dealt has an exact answer.
Puzzle daily_puzzle(std::chrono::year_month_day date, Solver& solver);

}  // namespace numerix
