// The solver against the slow reference search, on random draws and on small cases counted by
// hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "reference_search.h"
#include "solver/chain_order.h"
#include "solver/solver.h"

namespace numerix {
namespace {

// The reference search is slow, and the sanitizers make it many times slower still.
#ifdef NUMERIX_SANITIZED
constexpr int random_draws = 20;
#else
constexpr int random_draws = 1000;
#endif

std::string describe(const Draw& draw) {
    std::string text;
    for (int v : draw.values) {
        text += std::to_string(v) + ' ';
    }
    return text + "-> " + std::to_string(draw.target);
}

// Random draws of `size` values: repeated values are frequent, and some targets are one of the
// values or out of reach.
Draw random_draw(std::mt19937& random, int size) {
    Draw draw;
    std::uniform_int_distribution<std::size_t> pick(0, std::size(game_values) - 1);
    for (int i = 0; i < size; ++i) {
        draw.values.push_back(game_values[pick(random)]);
    }
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            draw.target = draw.values[0];
            break;
        case 1:
            draw.target = std::uniform_int_distribution<int>(0, 99)(random);
            break;
        default:
            draw.target = std::uniform_int_distribution<int>(100, 999)(random);
    }
    return draw;
}

// Replays the steps on the draw's values: each operand must be at hand, each step valid and
// adding something. Returns the last result (the draw's value when there is no step), or -1.
std::int64_t replay(const Draw& draw, const Steps& steps) {
    std::vector<std::int64_t> at_hand(draw.values.begin(), draw.values.end());
    const auto take = [&](std::int64_t v) {
        const auto it = std::find(at_hand.begin(), at_hand.end(), v);
        if (it == at_hand.end()) {
            return false;
        }
        at_hand.erase(it);
        return true;
    };
    for (const Step& step : steps) {
        if (!take(step.left) || !take(step.right)) {
            return -1;
        }
        const Step redone = make_step(step.left, step.operation, step.right);
        const bool exact_division =
            step.operation != Operation::divide || step.left % step.right == 0;
        if (redone != step || !exact_division || step.result <= 0 || step.result == step.left ||
            step.result == step.right) {
            return -1;
        }
        at_hand.push_back(step.result);
    }
    return steps.empty() ? -2 : steps.back().result;
}

void expect_agrees_with_reference(const Draw& draw) {
    SCOPED_TRACE(describe(draw));
    const reference::Best expected = reference::best(draw);
    const Answer answer = best_answer(draw);
    EXPECT_EQ(answer.result, expected.result);
    EXPECT_EQ(static_cast<int>(answer.steps.size()), expected.steps);
    EXPECT_EQ(answer.exact, answer.result == draw.target);
    const std::int64_t replayed = replay(draw, answer.steps);
    if (answer.steps.empty()) {
        EXPECT_NE(std::find(draw.values.begin(), draw.values.end(), answer.result),
                  draw.values.end());
    } else {
        EXPECT_EQ(replayed, answer.result);
    }
}

TEST(BestAnswer, agrees_with_the_reference_on_random_draws) {
    std::mt19937 random(20261222);
    for (int i = 0; i < random_draws; ++i) {
        expect_agrees_with_reference(random_draw(random, 6));
        expect_agrees_with_reference(random_draw(random, 1 + i % 5));
    }
}

TEST(BestAnswer, handles_the_edges_of_the_game) {
    const Draw draws[] = {
        {{25, 5, 3, 100, 75, 2}, 75},           // the target is a value: no step
        {{1, 1, 1, 1, 1, 1}, 999},              // far out of reach: the largest result
        {{1, 1, 1, 1, 1, 1}, 0},                // below every result
        {{100, 100, 100, 100, 100, 100}, 999},  // intermediate results far above 16 bits
        {{10, 10, 10, 10, 10, 10}, 100},
        {{7}, 7},
        {{7}, 8},
    };
    for (const Draw& draw : draws) {
        expect_agrees_with_reference(draw);
    }
    EXPECT_TRUE(best_answer(draws[0]).steps.empty());
    EXPECT_EQ(best_answer(draws[1]).result, 9);  // (1 + 1 + 1) x (1 + 1 + 1)
}

TEST(BestAnswer, prefers_the_nearest_then_fewer_steps_then_below) {
    struct Case {
        Draw draw;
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
        SCOPED_TRACE(describe(c.draw));
        const Answer answer = best_answer(c.draw);
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(answer.steps.size(), c.steps);
    }
}

std::int64_t reference_count(const Draw& draw) {
    return static_cast<std::int64_t>(reference::solution_forms(draw).size());
}

TEST(AllSolutions, counts_agree_with_the_reference_on_random_draws) {
    std::mt19937 random(1222);
    for (int i = 0; i < random_draws / 4; ++i) {
        const Draw draw = random_draw(random, 3 + i % 3);
        SCOPED_TRACE(describe(draw));
        EXPECT_EQ(count_solutions(draw), reference_count(draw));
    }
}

TEST(AllSolutions, counts_agree_with_the_reference_on_full_draws) {
#ifdef NUMERIX_SANITIZED
    GTEST_SKIP() << "the reference takes a second a draw of six values";
#endif
    const Draw draws[] = {
        {{8, 5, 5, 4, 2, 75}, 240},
        {{25, 5, 3, 100, 75, 2}, 357},
        {{10, 10, 5, 5, 1, 1}, 101},
    };
    for (const Draw& draw : draws) {
        SCOPED_TRACE(describe(draw));
        EXPECT_EQ(count_solutions(draw), reference_count(draw));
    }
}

TEST(AllSolutions, small_cases_counted_by_hand) {
    struct Case {
        Draw draw;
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
        SCOPED_TRACE(describe(c.draw));
        EXPECT_EQ(count_solutions(c.draw), c.count);
        EXPECT_EQ(reference_count(c.draw), c.count);
    }
}

TEST(AllSolutions, every_listed_solution_is_valid_and_reaches_the_target) {
    const Draw draws[] = {
        {{8, 5, 5, 4, 2, 75}, 240},
        {{1, 3, 25, 10, 5, 75}, 627},
        {{75, 9, 7, 7, 5, 6}, 879},
        {{4, 4}, 4},
    };
    for (const Draw& draw : draws) {
        SCOPED_TRACE(describe(draw));
        const std::vector<Steps> solutions = all_solutions(draw);
        EXPECT_EQ(static_cast<std::int64_t>(solutions.size()), count_solutions(draw));
        for (const Steps& steps : solutions) {
            if (steps.empty()) {
                EXPECT_NE(std::find(draw.values.begin(), draw.values.end(), draw.target),
                          draw.values.end());
            } else {
                EXPECT_EQ(replay(draw, steps), draw.target);
            }
        }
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
