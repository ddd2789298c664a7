#pragma once
// A digest of what the solver answers over a fixed list of draws, so that a faster solver can be
// held to the answers of the one it replaces without keeping the old code.

#include <cstdint>
#include <string_view>
#include <vector>

#include "solver/deal.h"
#include "solver/solve_text.h"
#include "solver/solver.h"

namespace numerix::testing {

// Dealt draws, and among them every third one cut to two to six values with a target below 200,
// so that smaller draws, targets that are a value and targets out of reach come up too.
inline std::vector<Puzzle> digest_puzzles(int count) {
    Dealer dealer(20261225);
    std::vector<Puzzle> puzzles;
    for (int i = 0; i < count; ++i) {
        Puzzle puzzle = dealer.deal();
        if (i % 3 == 2) {
            puzzle.values.resize(static_cast<std::size_t>(2 + i % 5));
            puzzle.target %= 200;
        }
        puzzles.push_back(puzzle);
    }
    return puzzles;
}

// FNV-1a over the texts.
class Digest {
  public:
    void add(std::string_view text) {
        for (char c : text) {
            value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// The best answers as numerix-solve writes them; the numbers of solutions; and the solutions, as
// numerix-solve --all lists them.
struct AnswerDigests {
    std::uint64_t best = 0;
    std::uint64_t counts = 0;
    std::uint64_t listings = 0;
};

template <typename Solve>
AnswerDigests answer_digests(const std::vector<Puzzle>& puzzles, std::size_t counted_puzzles,
                             Solve&& solve) {
    Digest best;
    Digest counts;
    Digest listings;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        best.add(answer_text(solve.best_answer(puzzles[i])));
        best.add("\n");
        if (i < counted_puzzles) {
            counts.add(std::to_string(solve.count_solutions(puzzles[i])) + "\n");
            for (const Steps& steps : solve.all_solutions(puzzles[i])) {
                listings.add(solution_line(steps, puzzles[i].target) + "\n");
            }
            listings.add("\n");
        }
    }
    return {best.value(), counts.value(), listings.value()};
}

}  // namespace numerix::testing
