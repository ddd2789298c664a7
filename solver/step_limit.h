#pragma once
// The largest number one step of a calculation may make: the widest a tile of the round shows.
// The round refuses a step beyond it, and the solver never makes one, so that every answer the
// suite shows can be played.

#include <cstdint>

namespace numerix {

constexpr std::int64_t largest_step_result = 99999;

}  // namespace numerix
