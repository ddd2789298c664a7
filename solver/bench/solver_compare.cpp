// The solver against the previous one on random draws: the same best answers, step for step, the
// same numbers of solutions, and for one draw in ten the same solutions listed in the same order.
// Prints the previous solver's digests for the digest test.
//
//     solver_compare [DRAWS]      20000 draws of each kind unless told

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "previous/solver.h"
#include "solver/deal.h"
#include "solver/solve_text.h"
#include "solver/solver.h"
#include "solver/tests/answer_digest.h"

namespace {

using numerix::Answer;
using numerix::Draw;
using numerix::Steps;

// The two solvers have separate types, so an answer is rebuilt field by field. The cast carries
// over only the number behind each operation, so both enumerations must number their operations
// alike, or every comparison here would be of mislabelled steps.
Answer converted(const numerix::previous::Answer& old) {
    Answer answer{{}, old.result, old.exact};
    for (const auto& step : old.steps) {
        answer.steps.push_back(
            {step.left, static_cast<numerix::Operation>(step.operation), step.right, step.result});
    }
    return answer;
}

numerix::previous::Draw converted(const Draw& draw) {
    return {draw.values, draw.target};
}

// The previous solver behind the new one's interface.
struct Previous {
    numerix::previous::Solver solver;
    Answer best_answer(const Draw& draw) { return converted(solver.best_answer(converted(draw))); }
    std::int64_t count_solutions(const Draw& draw) {
        return solver.count_solutions(converted(draw));
    }
    std::vector<Steps> all_solutions(const Draw& draw) {
        std::vector<Steps> all;
        for (const auto& solution : solver.all_solutions(converted(draw))) {
            // Only the steps are kept, so the result of 0 and the exact flag are mere fillers that
            // let the conversion above be reused.
            all.push_back(converted(numerix::previous::Answer{solution, 0, true}).steps);
        }
        return all;
    }
};

// Every solution, one a line, in the order listed.
std::string listing(const std::vector<Steps>& solutions, int target) {
    std::string text;
    for (const Steps& steps : solutions) {
        text += numerix::solution_line(steps, target) + '\n';
    }
    return text;
}

// Values in the order drawn, then the target: 3, 3 and 50 with target 106 give "3 3 50 -> 106".
std::string describe(const Draw& draw) {
    std::string text;
    for (int v : draw.values) {
        text += std::to_string(v) + ' ';
    }
    return text + "-> " + std::to_string(draw.target);
}

// One to six values with any repeats, targets that are a value, small or out of reach.
Draw any_draw(std::mt19937& random) {
    Draw draw;
    const int size = std::uniform_int_distribution<int>(1, 6)(random);
    // Both ends of the distribution are included, hence the - 1. Each pick is made from the full
    // list, which is how a value can repeat.
    std::uniform_int_distribution<std::size_t> pick(0, numerix::game_values.size() - 1);
    for (int i = 0; i < size; ++i) {
        draw.values.push_back(numerix::game_values[pick(random)]);
    }
    // Of the ten equally likely cases, one makes the first value the target, one takes 0 to 99,
    // and the other eight take 100 to 999.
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

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    // Both solvers serve the whole run, so the new one's search, kept between calls, must also
    // start each draw without leftovers from the last.
    Previous previous;
    numerix::Solver solver;
    numerix::Dealer dealer(7);
    // A fixed seed, so that a draw reported as different turns up again in the next run.
    std::mt19937 random(1225);
    int mismatches = 0;
    // Even i takes a dealt draw and odd i a random one, which makes `count` of each.
    for (int i = 0; i < 2 * count; ++i) {
        const Draw draw = i % 2 == 0 ? dealer.deal() : any_draw(random);
        const std::string expected = numerix::answer_text(previous.best_answer(draw));
        const std::string actual = numerix::answer_text(solver.best_answer(draw));
        const std::int64_t expected_count = previous.count_solutions(draw);
        const std::int64_t actual_count = solver.count_solutions(draw);
        // Listing is skipped unless i is a multiple of 10. Those are even, so the listed draws are
        // all dealt ones: 4000 of the 40000 draws by default.
        const bool listed_alike =
            i % 10 != 0 || listing(previous.all_solutions(draw), draw.target) ==
                               listing(solver.all_solutions(draw), draw.target);
        if (expected != actual || expected_count != actual_count || !listed_alike) {
            // Every mismatch is counted, but only the first ten are printed.
            if (++mismatches <= 10) {
                std::printf("%s%s\n  previous (%lld solutions):\n%s  now (%lld solutions):\n%s",
                            describe(draw).c_str(), listed_alike ? "" : " (listed otherwise)",
                            static_cast<long long>(expected_count), expected.c_str(),
                            static_cast<long long>(actual_count), actual.c_str());
            }
        }
    }
    std::printf("%d draws, %d differ\n", 2 * count, mismatches);

    const std::vector<Draw> draws = numerix::testing::digest_draws(20000);
    // The smaller digest covers the first 300 of the same draws. A tenth of each size, 30 and
    // 2000, is passed along and printed as the number behind the counts and listings.
    for (std::size_t size : {std::size_t{300}, draws.size()}) {
        const std::vector<Draw> first(draws.begin(), draws.begin() + static_cast<long>(size));
        const auto digests = numerix::testing::answer_digests(first, size / 10, previous);
        // Padded to 16 hex digits with a ULL suffix, so each digest can be pasted into C++ as a
        // literal.
        std::printf(
            "previous solver, %zu draws: best 0x%016llxULL; of %zu, counts 0x%016llxULL, "
            "listings 0x%016llxULL\n",
            size, static_cast<unsigned long long>(digests.best), size / 10,
            static_cast<unsigned long long>(digests.counts),
            static_cast<unsigned long long>(digests.listings));
    }
    // The exit status depends on the comparison alone; the digests are printed either way.
    return mismatches == 0 ? 0 : 1;
}
