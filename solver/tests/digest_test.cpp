// The solver answers as the solver it replaced did: the digests below were taken from that
// solver's best answers (steps included), numbers of solutions and listings of every solution
// over the same draws. The limit on a step changes none of them: it matters only to a few draws
// with the four large values, none of them among these. Each answer and solution is held to the
// rules on the way.

#include <gtest/gtest.h>

#include "answer_digest.h"
#include "calculation_check.h"

namespace numerix {
namespace {

std::string describe(const Puzzle& puzzle) {
    std::string text;
    for (int v : puzzle.values) {
        text += std::to_string(v) + ' ';
    }
    return text + "-> " + std::to_string(puzzle.target);
}

// The solver, each answer and solution it gives checked step by step as it goes.
class CheckedSolver {
  public:
    Answer best_answer(const Puzzle& puzzle) {
        Answer answer = solver_.best_answer(puzzle);
        EXPECT_EQ(testing::answer_fault(puzzle, answer), std::nullopt) << describe(puzzle);
        return answer;
    }

    std::int64_t count_solutions(const Puzzle& puzzle) { return solver_.count_solutions(puzzle); }

    std::vector<Steps> all_solutions(const Puzzle& puzzle) {
        std::vector<Steps> solutions = solver_.all_solutions(puzzle);
        for (const Steps& steps : solutions) {
            EXPECT_EQ(testing::calculation_fault(puzzle, steps, puzzle.target), std::nullopt)
                << describe(puzzle);
        }
        return solutions;
    }

  private:
    Solver solver_;
};

TEST(Digest, answers_solution_counts_and_listings_are_those_of_the_previous_solver) {
    struct Case {
        int puzzles;
        std::uint64_t best;
        std::uint64_t counts;    // of the first tenth of the draws
        std::uint64_t listings;  // likewise
    };
#ifdef NUMERIX_SANITIZED
    const Case c{300, 0xbeb6ef4e4836be20ULL, 0x97e7ff3ed69ae6bbULL, 0xb46bb28d37623db5ULL};
#else
    const Case c{20000, 0x442d41b89772f3f4ULL, 0x7dcd2bd248e5a64fULL, 0x5007d88be53de542ULL};
#endif
    CheckedSolver solver;
    const testing::AnswerDigests digests = testing::answer_digests(
        testing::digest_puzzles(c.puzzles), static_cast<std::size_t>(c.puzzles / 10), solver);
    EXPECT_EQ(digests.best, c.best);
    EXPECT_EQ(digests.counts, c.counts);
    EXPECT_EQ(digests.listings, c.listings);
}

}  // namespace
}  // namespace numerix
