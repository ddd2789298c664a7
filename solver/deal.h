#pragma once
// Draws dealt as the game deals them: six of the twenty-four cards (two of each value 1 to 10,
// one each of 25, 50, 75 and 100) without replacement, and a target from 100 to 999, each as
// likely as any other.

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "solver.h"

namespace numerix {

constexpr int most_large_cards = 4;

class Dealer {
  public:
    // The same seed deals the same draws, whatever the compiler and its standard library.
    explicit Dealer(std::uint64_t seed) : random_(seed) {}

    Puzzle deal();
    // The four large cards (25, 50, 75, 100) apart from the twenty small ones: `large_count` of
    // them (0 to 4), large ones first, and the rest of the six from the small ones.
    Puzzle deal_with_large(int large_count);

  private:
    // 0 to `count` - 1, each as likely.
    int below(int count);
    // `count` of the `cards`, each of those left as likely, appended to `into`.
    void pick(std::span<int> cards, std::size_t count, std::vector<int>& into);
    int target();

    std::mt19937_64 random_;
};

// What a deal asks for: how many of the large cards, or six of the twenty-four as they fall
// (`large` empty), and whether only a draw whose number can be reached exactly will do.
struct DealRule {
    std::optional<int> large = 2;
    bool solvable = false;
};

// One draw by the rule, dealt again until `solver` reaches its number exactly when it must.
Puzzle deal_puzzle(Dealer& dealer, Solver& solver, const DealRule& rule);

}  // namespace numerix
