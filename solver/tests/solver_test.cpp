// The solver against the slow reference search, on random draws and on small cases counted by
// hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "calculation_check.h"
#include "reference_search.h"
#include "solver/chain_order.h"
#include "solver/solver.h"

namespace numerix {
namespace {

// The reference search is slow, and the sanitizers make it many times slower still.
#ifdef NUMERIX_SANITIZED
constexpr int random_puzzles = 20;
#else
constexpr int random_puzzles = 1000;
#endif

std::string describe(const Puzzle& puzzle) {
    std::string text;
    for (int v : puzzle.values) {
        text += std::to_string(v) + ' ';
    }
    return text + "-> " + std::to_string(puzzle.target);
}

// Random draws of `size` values: repeated values are frequent, and some targets are one of the
// values or out of reach.
Puzzle random_puzzle(std::mt19937& random, int size) {
    Puzzle puzzle;
    std::uniform_int_distribution<std::size_t> pick(0, std::size(game_values) - 1);
    for (int i = 0; i < size; ++i) {
        puzzle.values.push_back(game_values[pick(random)]);
    }
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            puzzle.target = puzzle.values[0];
            break;
        case 1:
            puzzle.target = std::uniform_int_distribution<int>(0, 99)(random);
            break;
        default:
            puzzle.target = std::uniform_int_distribution<int>(100, 999)(random);
    }
    return puzzle;
}

std::int64_t reference_count(const Puzzle& puzzle) {
    return static_cast<std::int64_t>(reference::solution_forms(puzzle).size());
}

void expect_agrees_with_reference(const Puzzle& puzzle) {
    SCOPED_TRACE(describe(puzzle));
    const reference::Best expected = reference::best(puzzle);
    const Answer answer = best_answer(puzzle);
    EXPECT_EQ(answer.result, expected.result);
    EXPECT_EQ(static_cast<int>(answer.steps.size()), expected.steps);
    EXPECT_EQ(testing::answer_fault(puzzle, answer), std::nullopt);
}

// Every solution listed is a calculation of the target by the rules, there are as many as the
// solver counts, and as many as the reference finds.
void expect_solutions_agree_with_reference(const Puzzle& puzzle) {
    SCOPED_TRACE(describe(puzzle));
    const std::vector<Steps> solutions = all_solutions(puzzle);
    for (const Steps& steps : solutions) {
        EXPECT_EQ(testing::calculation_fault(puzzle, steps, puzzle.target), std::nullopt);
    }
    EXPECT_EQ(count_solutions(puzzle), static_cast<std::int64_t>(solutions.size()));
    EXPECT_EQ(count_solutions(puzzle), reference_count(puzzle));
}

TEST(BestAnswer, agrees_with_the_reference_on_random_draws) {
    std::mt19937 random(20261222);
    for (int i = 0; i < random_puzzles; ++i) {
        expect_agrees_with_reference(random_puzzle(random, 6));
        expect_agrees_with_reference(random_puzzle(random, 1 + i % 5));
    }
}

TEST(BestAnswer, handles_the_edges_of_the_game) {
    const Puzzle puzzles[] = {
        {{25, 5, 3, 100, 75, 2}, 75},           // the target is a value: no step
        {{1, 1, 1, 1, 1, 1}, 999},              // far out of reach: the largest result
        {{1, 1, 1, 1, 1, 1}, 0},                // below every result
        {{100, 100, 100, 100, 100, 100}, 999},  // intermediate results far above 16 bits
        {{10, 10, 10, 10, 10, 10}, 100},
        {{7}, 7},
        {{7}, 8},
    };
    for (const Puzzle& puzzle : puzzles) {
        expect_agrees_with_reference(puzzle);
    }
    EXPECT_TRUE(best_answer(puzzles[0]).steps.empty());
    EXPECT_EQ(best_answer(puzzles[1]).result, 9);  // (1 + 1 + 1) x (1 + 1 + 1)
}

// A round's board after some steps holds results up to the widest tile: groups such as 282 6
// and 26 6, which seven bits a value cannot tell apart, are each worked out for themselves.
TEST(BestAnswer, agrees_with_the_reference_on_boards_in_play) {
    const Puzzle boards[] = {
        {{282, 26, 6, 75, 100}, 357}, {{282, 75, 26, 6}, 383}, {{21450, 286, 4, 3}, 952},
        {{99999, 1, 2, 3, 4}, 999},   {{128, 1, 2, 3}, 255},   {{5000, 10, 6, 2, 1}, 460},
    };
    for (const Puzzle& board : boards) {
        expect_agrees_with_reference(board);
    }
    // One solver over random boards keeps nothing of one board's large groups for the next.
    std::mt19937 random(20261225);
    Solver solver;
    for (int i = 0; i < random_puzzles; ++i) {
        Puzzle board = random_puzzle(random, 6);
        std::uniform_int_distribution<int> merged(128, 4000);
        board.values[0] = merged(random);
        board.values[1] = merged(random);
        board.values.pop_back();
        SCOPED_TRACE(describe(board));
        const Answer answer = solver.best_answer(board);
        const reference::Best expected = reference::best(board);
        EXPECT_EQ(answer.result, expected.result);
        EXPECT_EQ(static_cast<int>(answer.steps.size()), expected.steps);
        EXPECT_EQ(testing::answer_fault(board, answer), std::nullopt);
    }
}

TEST(BestAnswer, prefers_the_nearest_then_fewer_steps_then_below) {
    struct Case {
        Puzzle puzzle;
        std::int64_t result;
        std::size_t steps;
    };
    const Case cases[] = {
        {{{10, 3}, 12}, 13, 1},    // 13 is 1 away, 10 is 2 away
        {{{2, 5}, 4}, 5, 0},       // 3 and 5 are both 1 away: 5 takes no step
        {{{2, 6}, 10}, 8, 1},      // 8 and 12 are both 2 away in one step: the one below
        {{{3, 4, 1}, 12}, 12, 1},  // 3 x 4, not 3 x 4 x 1 nor (3 + 1) x ...
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.puzzle));
        const Answer answer = best_answer(c.puzzle);
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.steps.size(), c.steps);
        EXPECT_EQ(testing::answer_fault(c.puzzle, answer), std::nullopt);
    }
}

TEST(AllSolutions, agree_with_the_reference_on_random_draws) {
    std::mt19937 random(1222);
    for (int i = 0; i < random_puzzles / 4; ++i) {
        expect_solutions_agree_with_reference(random_puzzle(random, 3 + i % 3));
    }
}

TEST(AllSolutions, agree_with_the_reference_on_full_draws) {
#ifdef NUMERIX_SANITIZED
    GTEST_SKIP() << "the reference takes a second a draw of six values";
#endif
    const Puzzle puzzles[] = {
        {{8, 5, 5, 4, 2, 75}, 240},
        {{25, 5, 3, 100, 75, 2}, 357},
        {{10, 10, 5, 5, 1, 1}, 101},
    };
    for (const Puzzle& puzzle : puzzles) {
        expect_solutions_agree_with_reference(puzzle);
    }
}

TEST(AllSolutions, small_cases_counted_by_hand) {
    struct Case {
        Puzzle puzzle;
        std::int64_t count;
    };
    const Case cases[] = {
        {{{1, 2, 3}, 6}, 2},     // 2 x 3 and 1 + 2 + 3; 1 x 2 x 3 multiplies by 1
        {{{2, 2}, 4}, 2},        // 2 + 2 and 2 x 2, each once although the 2s could be swapped
        {{{5, 5, 5}, 5}, 1},     // 5 itself: 5 + 5 - 5 and 5 x 5 / 5 give back an operand
        {{{50, 2, 10}, 10}, 2},  // 10 itself, and 50 / 10 x 2 (50 x 2 / 10 is the same)
        {{{10, 10}, 1}, 1},      // 10 / 10
        {{{3, 4}, 5}, 0},       {{{7}, 0}, 0},
    };
    for (const Case& c : cases) {
        expect_solutions_agree_with_reference(c.puzzle);
        EXPECT_EQ(count_solutions(c.puzzle), c.count) << describe(c.puzzle);
    }
}

TEST(AllSolutions, every_listed_solution_is_valid_and_reaches_the_target) {
    const Puzzle puzzles[] = {
        {{8, 5, 5, 4, 2, 75}, 240},
        {{1, 3, 25, 10, 5, 75}, 627},
        {{75, 9, 7, 7, 5, 6}, 879},
        {{4, 4}, 4},
    };
    for (const Puzzle& puzzle : puzzles) {
        SCOPED_TRACE(describe(puzzle));
        const std::vector<Steps> solutions = all_solutions(puzzle);
        EXPECT_EQ(static_cast<std::int64_t>(solutions.size()), count_solutions(puzzle));
        for (const Steps& steps : solutions) {
            EXPECT_EQ(testing::calculation_fault(puzzle, steps, puzzle.target), std::nullopt);
        }
    }
}

// Only draws with the four large values make steps over the limit worth taking: the draws of
// the game whose shortest answer the solver once wrote with one, and those where it once
// counted solutions that need one.
Puzzle with_the_four_large_values(int small, int other_small, int target) {
    return {{25, 50, 75, 100, small, other_small}, target};
}

TEST(StepLimit, no_answer_to_a_draw_of_the_four_large_values_has_a_step_over_it) {
#ifdef NUMERIX_SANITIZED
    constexpr int target_stride = 37;
#else
    constexpr int target_stride = 1;
#endif
    Solver solver;
    for (int small = 1; small <= 10; ++small) {
        for (int other_small = small; other_small <= 10; ++other_small) {
            for (int target = 100; target <= 999; target += target_stride) {
                const Puzzle puzzle = with_the_four_large_values(small, other_small, target);
                const auto fault = testing::answer_fault(puzzle, solver.best_answer(puzzle));
                ASSERT_EQ(fault, std::nullopt) << describe(puzzle);
            }
        }
    }
}

TEST(StepLimit, best_answers_agree_with_the_reference_where_the_limit_changed_them) {
    const Puzzle puzzles[] = {
        with_the_four_large_values(4, 1, 417),  // once 1251 x 100 = 125100 ...
        with_the_four_large_values(1, 2, 833), with_the_four_large_values(1, 2, 835),
        with_the_four_large_values(1, 3, 556), with_the_four_large_values(1, 3, 557),
        with_the_four_large_values(1, 6, 278), with_the_four_large_values(1, 8, 469),
        with_the_four_large_values(2, 2, 831), with_the_four_large_values(2, 2, 833),
        with_the_four_large_values(2, 5, 391), with_the_four_large_values(2, 5, 782),
        with_the_four_large_values(2, 9, 417), with_the_four_large_values(3, 6, 626),
        with_the_four_large_values(4, 4, 417), with_the_four_large_values(4, 4, 940),
        with_the_four_large_values(5, 5, 332), with_the_four_large_values(5, 10, 166),
        with_the_four_large_values(8, 8, 207),
    };
    for (const Puzzle& puzzle : puzzles) {
        expect_agrees_with_reference(puzzle);
    }
}

TEST(StepLimit, solutions_that_need_a_step_over_it_are_not_counted) {
#ifdef NUMERIX_SANITIZED
    GTEST_SKIP() << "the reference takes a second a draw of six values";
#endif
    const Puzzle puzzles[] = {
        with_the_four_large_values(1, 6, 278),
        with_the_four_large_values(5, 10, 166),
    };
    for (const Puzzle& puzzle : puzzles) {
        expect_solutions_agree_with_reference(puzzle);
        const auto without_limit = reference::solution_forms(puzzle, std::int64_t{1} << 40);
        EXPECT_GT(static_cast<std::int64_t>(without_limit.size()), count_solutions(puzzle))
            << describe(puzzle);
    }
}

TEST(ChainOrder, finds_an_order_of_steps_when_one_exists) {
    struct Case {
        ChainKind kind;
        std::vector<ChainTerm> terms;
        bool workable;
    };
    const Case cases[] = {
        {ChainKind::sum, {{5, false}, {5, false}, {5, true}}, false},  // 10 - 5 = 5 only
        {ChainKind::sum, {{7, false}, {3, false}, {5, true}}, true},   // 7 - 5 = 2, 2 + 3 = 5
        {ChainKind::sum, {{10, false}, {5, true}}, false},
        {ChainKind::sum, {{3, false}, {5, true}}, false},
        {ChainKind::product, {{25, false}, {5, true}}, false},              // 25 / 5 = 5
        {ChainKind::product, {{50, false}, {2, false}, {10, true}}, true},  // 50 / 10 x 2
        {ChainKind::product, {{10, false}, {10, false}, {10, true}}, false},
        {ChainKind::product, {{5, false}, {5, true}}, true},  // 5 / 5 = 1
        {ChainKind::product, {{6, false}, {1, false}}, false},
        {ChainKind::product, {{6, false}, {4, true}}, false},             // not whole
        {ChainKind::product, {{6, false}, {4, false}, {8, true}}, true},  // 6 x 4 / 8 = 3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chain_is_workable(c.kind, c.terms), c.workable)
            << (c.kind == ChainKind::sum ? "sum" : "product") << " of " << c.terms.size();
        if (c.workable) {
            Steps steps;
            append_chain_steps(c.kind, c.terms, steps);
            EXPECT_EQ(steps.size(), c.terms.size() - 1);
        }
    }
}

}  // namespace
}  // namespace numerix
