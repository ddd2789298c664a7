/*
 * Deals draws by partly shuffling a copy of a deck built at compile time, then drawing a target.
 * The random numbers come through below(), so a seed fixes a draw only together with the order of
 * calls: cards before target, large cards before small. Changing that order, or the order of the
 * deck, changes what a seed deals.
 */
#include "deal.h"

#include <algorithm>
#include <array>
#include <utility>

namespace numerix {

namespace {

constexpr int highest_target = 999;
constexpr int largest_small_value = 10;

constexpr auto deck = [] {
    std::array<int, 24> cards{};
    std::size_t next = 0;
    for (int value : game_values) {
        cards[next++] = value;
        if (value <= largest_small_value) {
            cards[next++] = value;
        }
    }
    return cards;
}();

}  // namespace

int Dealer::below(int count) {
    // The engine gives the same numbers with every standard library, its distributions do not.
    // Drawing again above the last whole multiple of `count` keeps every outcome equally likely.
    const auto range = static_cast<std::uint64_t>(count);
    // With a count of 24, max % 24 is 15, so the limit is 2^64 - 16 and the top 16 numbers are
    // drawn again. The count must be positive, as it divides.
    const std::uint64_t limit = SplitMix64::max() - SplitMix64::max() % range;
    const auto next = [this] {
        return std::visit([](auto& engine) -> std::uint64_t { return engine(); }, random_);
    };
    std::uint64_t x = next();
    while (x >= limit) {
        x = next();
    }
    return static_cast<int>(x % range);
}

void Dealer::pick(std::span<int> cards, std::size_t count, std::vector<int>& into) {
    for (std::size_t i = 0; i < count && i < cards.size(); ++i) {
        // The chosen card moves to place i and later turns choose only from the places after it,
        // so no card is dealt twice.
        const auto pick = i + static_cast<std::size_t>(below(static_cast<int>(cards.size() - i)));
        std::swap(cards[i], cards[pick]);
        into.push_back(cards[i]);
    }
}

int Dealer::target() {
    return lowest_target_ + below(highest_target - lowest_target_ + 1);
}

Puzzle Dealer::deal() {
    std::array<int, deck.size()> cards = deck;
    Puzzle puzzle;
    pick(cards, max_puzzle_values, puzzle.values);
    puzzle.target = target();
    return puzzle;
}

Puzzle Dealer::deal_with_large(int large_count) {
    // Clamping keeps the unsigned subtraction below from wrapping: 5 becomes 4 and leaves two
    // small cards.
    const auto large = static_cast<std::size_t>(std::clamp(large_count, 0, most_large_cards));
    std::array<int, deck.size() - most_large_cards> small_cards{};
    std::array<int, most_large_cards> large_cards{};
    std::partition_copy(deck.begin(), deck.end(), small_cards.begin(), large_cards.begin(),
                        [](int value) { return value <= largest_small_value; });
    Puzzle puzzle;
    pick(large_cards, large, puzzle.values);
    pick(small_cards, max_puzzle_values - large, puzzle.values);
    puzzle.target = target();
    return puzzle;
}

Puzzle deal_puzzle(Dealer& dealer, Solver& solver, const DealRule& rule) {
    const auto deal_once = [&] {
        return rule.large ? dealer.deal_with_large(*rule.large) : dealer.deal();
    };
    Puzzle puzzle = deal_once();
    // Each retry goes on from the engine's current state; starting again from the seed would
    // repeat the same draw.
    while (rule.solvable && !solver.best_answer(puzzle).exact) {
        puzzle = deal_once();
    }
    return puzzle;
}

}  // namespace numerix
