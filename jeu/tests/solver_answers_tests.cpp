// The solver's best answers are played on the board as a player would play them: no step of
// one is refused, on the draws where steps over the widest tile are worth taking.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "jeu/board.h"
#include "solver/solver.h"

namespace numerix {
namespace {

// The place holding `number`, other than `besides`, or -1.
int place_holding(const Board& board, std::int64_t number, int besides) {
    for (int place = 0; place < place_count; ++place) {
        if (place != besides && board.number_at(place) == number) {
            return place;
        }
    }
    return -1;
}

// Each step played from the places holding its numbers; the first refusal, if any.
std::optional<Refusal> play_all(Board& board, const Steps& steps) {
    for (const Step& step : steps) {
        const int first = place_holding(board, step.left, -1);
        const int second = place_holding(board, step.right, first);
        if (const auto refused = board.play(first, step.operation, second)) {
            return refused;
        }
    }
    return std::nullopt;
}

TEST(SolverAnswers, play_on_the_board_to_their_result_with_the_four_large_values) {
    // The small values beside the four large ones with which steps over the widest tile are
    // worth taking most often.
    const std::pair<int, int> smalls[] = {{1, 2}, {1, 3}, {2, 2}, {2, 5}, {4, 4}, {5, 10}};
    Solver solver;
    for (const auto& [small, other_small] : smalls) {
        for (int target = 100; target <= 999; ++target) {
            const Puzzle puzzle{{25, 50, 75, 100, small, other_small}, target};
            const Answer answer = solver.best_answer(puzzle);
            Board board{puzzle.values};
            ASSERT_EQ(play_all(board, answer.steps), std::nullopt)
                << small << ' ' << other_small << " -> " << target;
            ASSERT_EQ(board.closest_to(target), answer.result)
                << small << ' ' << other_small << " -> " << target;
        }
    }
}

}  // namespace
}  // namespace numerix
