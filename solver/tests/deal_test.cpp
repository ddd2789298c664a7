// Dealing draws: six cards of the deck and a target from 100 to 999, the same for the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "solver/deal.h"

namespace numerix {
namespace {

TEST(Dealer, deals_six_cards_of_the_deck_and_a_three_digit_target) {
    Dealer dealer(7);
    std::set<int> targets;
    std::set<int> values_seen;
    for (int i = 0; i < 20000; ++i) {
        const Puzzle puzzle = dealer.deal();
        ASSERT_EQ(puzzle.values.size(), 6U);
        std::map<int, int> copies;
        for (int v : puzzle.values) {
            ASSERT_TRUE(is_game_value(v)) << v;
            ++copies[v];
            values_seen.insert(v);
        }
        for (const auto& [value, count] : copies) {
            EXPECT_LE(count, value <= 10 ? 2 : 1) << "value " << value << ", draw " << i;
        }
        ASSERT_GE(puzzle.target, 100);
        ASSERT_LE(puzzle.target, 999);
        targets.insert(puzzle.target);
    }
    EXPECT_EQ(values_seen.size(), game_values.size());
    EXPECT_EQ(targets.size(), 900U);  // every target comes up
}

TEST(Dealer, deals_as_many_large_cards_as_asked_and_each_card_at_most_once) {
    Dealer dealer(11);
    for (int large = 0; large <= most_large_cards; ++large) {
        SCOPED_TRACE(large);
        std::set<int> values_seen;
        for (int i = 0; i < 2000; ++i) {
            const Puzzle puzzle = dealer.deal_with_large(large);
            ASSERT_EQ(puzzle.values.size(), 6U);
            std::map<int, int> copies;
            int large_dealt = 0;
            for (int v : puzzle.values) {
                ASSERT_TRUE(is_game_value(v)) << v;
                ++copies[v];
                large_dealt += v > 10 ? 1 : 0;
                values_seen.insert(v);
            }
            EXPECT_EQ(large_dealt, large);
            for (const auto& [value, count] : copies) {
                EXPECT_LE(count, value <= 10 ? 2 : 1) << "value " << value << ", draw " << i;
            }
            ASSERT_GE(puzzle.target, 100);
            ASSERT_LE(puzzle.target, 999);
        }
        // Every card of the kinds asked for comes up.
        EXPECT_EQ(values_seen.size(), 10U + (large > 0 ? 4U : 0U));
    }
}

TEST(Dealer, the_same_seed_deals_the_same_draws) {
    Dealer first(42);
    Dealer again(42);
    Dealer other(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const Puzzle a = first.deal();
        const Puzzle b = again.deal();
        const Puzzle c = other.deal();
        EXPECT_EQ(a.values, b.values);
        EXPECT_EQ(a.target, b.target);
        differs = differs || a.values != c.values || a.target != c.target;
    }
    EXPECT_TRUE(differs);
}

// The rule's two halves: the large cards asked for, or the deck as it falls when none is asked;
// and, when the draw must be solvable, only draws the solver reaches exactly.
TEST(Dealer, a_rule_deals_as_asked_and_a_solvable_one_only_exact_draws) {
    Solver solver;
    Dealer falling(5);
    Dealer plain(5);
    for (int i = 0; i < 200; ++i) {
        const Puzzle dealt = deal_puzzle(falling, solver, {std::nullopt, false});
        const Puzzle expected = plain.deal();
        ASSERT_EQ(dealt.values, expected.values);
        ASSERT_EQ(dealt.target, expected.target);
    }
    Dealer dealer(9);
    int unsolvable_seen = 0;
    for (int i = 0; i < 300; ++i) {
        const Puzzle solvable = deal_puzzle(dealer, solver, {0, true});
        ASSERT_TRUE(solver.best_answer(solvable).exact) << i;
        ASSERT_EQ(std::count_if(solvable.values.begin(), solvable.values.end(),
                                [](int v) { return v > 10; }),
                  0);
        unsolvable_seen +=
            solver.best_answer(deal_puzzle(dealer, solver, {0, false})).exact ? 0 : 1;
    }
    // With no large card many draws cannot be solved: the rule is what keeps them out.
    EXPECT_GT(unsolvable_seen, 0);
}

}  // namespace
}  // namespace numerix
