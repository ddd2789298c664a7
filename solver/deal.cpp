#include "deal.h"

#include <array>
#include <utility>

namespace numerix {

namespace {

constexpr int lowest_target = 100;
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
    const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % range;
    std::uint64_t x = random_();
    while (x >= limit) {
        x = random_();
    }
    return static_cast<int>(x % range);
}

Draw Dealer::deal() {
    std::array<int, deck.size()> cards = deck;
    Draw draw;
    for (std::size_t i = 0; i < max_draw_values; ++i) {
        const auto pick = i + static_cast<std::size_t>(below(static_cast<int>(cards.size() - i)));
        std::swap(cards[i], cards[pick]);
        draw.values.push_back(cards[i]);
    }
    draw.target = lowest_target + below(highest_target - lowest_target + 1);
    return draw;
}

}  // namespace numerix
