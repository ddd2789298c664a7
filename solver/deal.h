#pragma once
// Draws dealt as the game deals them: six of the twenty-four cards (two of each value 1 to 10,
// one each of 25, 50, 75 and 100) without replacement, and a target from 100 to 999, each as
// likely as any other.

#include <cstdint>
#include <random>

#include "solver.h"

namespace numerix {

class Dealer {
  public:
    // The same seed deals the same draws, whatever the compiler and its standard library.
    explicit Dealer(std::uint64_t seed) : random_(seed) {}

    Draw deal();

  private:
    // 0 to `count` - 1, each as likely.
    int below(int count);

    std::mt19937_64 random_;
};

}  // namespace numerix
