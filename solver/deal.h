#pragma once
// Draws dealt as the game deals them: six of the twenty-four cards (two of each value 1 to 10,
// one each of 25, 50, 75 and 100) without replacement, and a target from 100 to 999, each as
// likely as any other.

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <variant>
#include <vector>

#include "solver.h"

namespace numerix {

constexpr int most_large_cards = 4;

// SplitMix64, a generator short enough to write out by hand in any language: the state goes up
// by a constant at each number, and the number is the state scrambled. All arithmetic is modulo
// 2^64.
class SplitMix64 {
  public:
    using result_type = std::uint64_t;
    explicit constexpr SplitMix64(std::uint64_t seed) : state_(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    constexpr result_type operator()() {
        state_ += 0x9E3779B97F4A7C15;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

  private:
    std::uint64_t state_;
};

class Dealer {
  public:
    // The same seed deals the same draws, whatever the compiler and its standard library.
    explicit Dealer(std::uint64_t seed) : random_(std::mt19937_64{seed}) {}
    // Draws from SplitMix64, with numbers to reach from `lowest_target`: the day's draws, which
    // anyone can deal again by hand.
    Dealer(SplitMix64 random, int lowest_target) : random_(random), lowest_target_(lowest_target) {}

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

    // Both give every 64-bit number, as below() takes them.
    static_assert(std::mt19937_64::max() == SplitMix64::max() && std::mt19937_64::min() == 0);
    std::variant<std::mt19937_64, SplitMix64> random_;
    int lowest_target_ = 100;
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
