// The solver answers as the solver it replaced did: the digests below were taken from that
// solver's best answers (steps included) and numbers of solutions over the same draws.

#include <gtest/gtest.h>

#include "answer_digest.h"

namespace numerix {
namespace {

TEST(Digest, best_answers_and_solution_counts_are_those_of_the_previous_solver) {
    struct Case {
        int draws;
        std::uint64_t best;
        std::uint64_t counts;  // of the first tenth of the draws
    };
#ifdef NUMERIX_SANITIZED
    const Case c{300, 0xbeb6ef4e4836be20ULL, 0x97e7ff3ed69ae6bbULL};
#else
    const Case c{20000, 0x442d41b89772f3f4ULL, 0x7dcd2bd248e5a64fULL};
#endif
    Solver solver;
    const testing::AnswerDigests digests = testing::answer_digests(
        testing::digest_draws(c.draws), static_cast<std::size_t>(c.draws / 10), solver);
    EXPECT_EQ(digests.best, c.best);
    EXPECT_EQ(digests.counts, c.counts);
}

}  // namespace
}  // namespace numerix
