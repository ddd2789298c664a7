#pragma once
// Tests that play today's draw look at the local date twice, once to know the draw and once
// when a program deals it: begun just before midnight, they would compare two days' draws.

#include <chrono>

namespace numerix::testing {

// Returns at once, unless local midnight is less than `margin` away: then once it has passed.
void wait_until_clear_of_midnight(std::chrono::seconds margin = std::chrono::minutes{2});

}  // namespace numerix::testing
